#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

class QVariantAnimation;
class ShieldCardModel;

// The top of the shield card: two rings around the blocked app's icon with the mode's badge in its
// corner, or around the mode's symbol when there is no icon. The outer ring pulses while shown.
class ShieldIconBlock final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldIconBlock)

public:
    // The rings' box; the widget is larger by the pulse's and the glow's reach on each side.
    static constexpr int ringSide = 140;
    static constexpr int overflow = 13;

    ShieldIconBlock(const ShieldCardModel &model, QWidget *parent = nullptr);

    // The entrance grows the block from half its size.
    void setScale(qreal scale);
    // 0: the outer ring at rest (full size, opacity 0.6); 1: grown by 15 % and faded out.
    qreal pulse() const { return m_pulse; }

    QSize sizeHint() const override;

    // The pulse's frames: the ring moves a few points a second, which stays smooth at this rate.
    static constexpr int pulseFrameMs = 40;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QIcon m_icon;
    QColor m_aura;
    QColor m_modeColor;
    bool m_hard;
    QString m_modeSymbol;
    QString m_badgeSymbol;
    qreal m_scale = 1.0;
    qreal m_pulse = 0.0;
    int m_pulseFrame = -1;
    QVariantAnimation *m_pulseAnimation;
};

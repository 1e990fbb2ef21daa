#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "TamsoMac/Components/FrameTicker.h"
#include "platform/Scheduler.h"

class ShieldCardModel;

// The top of the shield card: two rings around the blocked app's icon with the mode's badge in its
// corner, or around the mode's symbol when there is no icon. The outer ring pulses while shown.
//
// Once the card stands still (settle()), a picture of the block without the pulsing ring is taken, with
// what lies beneath it (the backdrop, the card's glass and shadows) already in it, and shown in a
// layer of the window over the block that paints from that alone: a pulse frame then repaints the
// ring and nothing under it. The layer sits outside the card, since whatever repaints inside the card
// is drawn through the card's effect again.
class ShieldIconBlock final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldIconBlock)

public:
    // The rings' box; the widget is larger by the pulse's and the glow's reach on each side.
    static constexpr int ringSide = 140;
    static constexpr int overflow = 13;

    ShieldIconBlock(const ShieldCardModel &model, QWidget *parent = nullptr);
    ~ShieldIconBlock() override;

    // The entrance grows the block from half its size.
    void setScale(qreal scale);
    // 0: the outer ring at rest (full size, opacity 0.6); 1: grown by 15 % and faded out.
    qreal pulse() const;

    // Nothing beneath the block moves any more (the entrance has ended): the still picture is taken
    // on the next turn, once the layout has placed everything.
    void settle();
    // Whether the pulse is shown from the still picture now.
    bool keepsStill() const { return !m_layer.isNull(); }
    // The layer over the block that shows the pulse once the card stands still.
    QWidget *pulseLayer() const { return m_layer; }

    QSize sizeHint() const override;

    // The pulse's frames: the ring's radius grows and shrinks by about 10 points in 1.5 s, at most
    // 11 points a second midway, so 15 frames a second move it less than a point each, which stays
    // smooth.
    static constexpr std::chrono::milliseconds pulseFrameInterval {67};

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ShieldPulseLayer;

    void takeStill();
    void dropStill();
    // Where the block sits in its window now.
    QPoint placeInWindow() const;
    // The layer's frame within region: the still picture, the ring over it.
    void paintLayer(QPainter *painter, const QPoint &layerAt, const QRegion &region) const;
    // The parts that stand still: the inner ring and its glow, the icon and its badge (or the mode's
    // symbol), in coordinates centred on the block at full scale.
    void paintStillParts(QPainter *painter) const;
    void paintOuterRing(QPainter *painter) const;
    // What a pulse frame changes: the band the outer ring sweeps, not the inside of the rings.
    QRegion pulseRegion() const;

    QIcon m_icon;
    QColor m_aura;
    QColor m_modeColor;
    bool m_hard;
    QString m_modeSymbol;
    QString m_badgeSymbol;
    qreal m_scale = 1.0;
    double m_pulseStart = 0;
    std::unique_ptr<FrameTicker> m_pulseFrames;

    ScheduledTask m_stillTask;
    bool m_settled = false;
    bool m_takingStill = false;
    QImage m_still;
    QPointer<QWidget> m_layer;
};

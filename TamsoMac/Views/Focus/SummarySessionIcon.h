#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// The picture at the top of a session summary over a soft glow of its colour, in a block 240 points
// high. A picture missing from the bundle leaves the glow alone.
class SummarySessionIcon final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SummarySessionIcon)

public:
    static constexpr int blockHeight = 240;
    static constexpr qreal pictureSide = 210;

    SummarySessionIcon(const QString &imageName, const QColor &glowColor, QWidget *parent = nullptr);

    // The bundle's "Images/<name>.png", else "<name>.png" in its "Images" folder; null when neither reads.
    static QImage summaryIcon(const QString &name);

    const QImage &picture() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QColor m_glow;
    // The picture's glowing shadow, blurred once per size.
    QImage m_shadow;
    qreal m_shadowRatio = 0;
};

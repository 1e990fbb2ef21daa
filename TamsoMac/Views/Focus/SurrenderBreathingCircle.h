#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

class QPainter;

// The breathing circle of the surrender ritual: a lit sphere that swells and shrinks with the breath,
// in a 240-point square. Its glow reaches beyond that square, so the stage behind it paints the glow
// (paintGlow) where there is room for it.
class SurrenderBreathingCircle final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SurrenderBreathingCircle)

public:
    static constexpr int side = 240;
    static constexpr qreal bodyDiameter = 160;

    SurrenderBreathingCircle(const QColor &primaryColor, const QColor &secondaryColor, QWidget *parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);

    // The soft halo around a circle of this scale, centred on center.
    static void paintGlow(QPainter *painter, const QPointF &center, double scale, const QColor &primaryColor);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_scale = 0.5;
    QColor m_primary;
    QColor m_secondary;
};

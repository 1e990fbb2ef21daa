#include "TamsoMac/Components/RoundedPanel.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"

RoundedPanel::RoundedPanel(qreal cornerRadius, const QColor &fill, const QColor &stroke, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_fill(fill)
    , m_stroke(stroke)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundedPanel::setColors(const QColor &fill, const QColor &stroke)
{
    if (fill == m_fill && stroke == m_stroke)
        return;
    m_fill = fill;
    m_stroke = stroke;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = strokeWidth / 2;
    const QPainterPath shape
        = GlassPainting::continuousRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_cornerRadius);
    if (m_fill.alpha() > 0)
        painter.fillPath(shape, m_fill);
    if (m_stroke.alpha() > 0) {
        painter.setPen(QPen(m_stroke, strokeWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

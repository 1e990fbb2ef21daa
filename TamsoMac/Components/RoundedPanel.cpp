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
    paint(&painter, QRectF(rect()), m_cornerRadius, m_fill, m_stroke);
}

void RoundedPanel::paint(QPainter *painter, const QRectF &rect, qreal cornerRadius, const QColor &fill,
                         const QColor &stroke)
{
    const qreal inset = strokeWidth / 2;
    const QPainterPath shape
        = GlassPainting::continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset), cornerRadius);
    painter->save();
    if (fill.alpha() > 0)
        painter->fillPath(shape, fill);
    if (stroke.alpha() > 0) {
        painter->setPen(QPen(stroke, strokeWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(shape);
    }
    painter->restore();
}

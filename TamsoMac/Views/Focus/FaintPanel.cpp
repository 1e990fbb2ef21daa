#include "TamsoMac/Views/Focus/FaintPanel.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"

FaintPanel::FaintPanel(qreal cornerRadius, qreal fillOpacity, qreal outlineOpacity, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_fillOpacity(fillOpacity)
    , m_outlineOpacity(outlineOpacity)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void FaintPanel::paint(QPainter *painter, const QRectF &rect, qreal cornerRadius, qreal fillOpacity,
                       qreal outlineOpacity)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(GlassPainting::continuousRoundedRect(rect, cornerRadius), GlassPainting::white(fillOpacity));
    if (outlineOpacity > 0) {
        painter->setPen(QPen(GlassPainting::white(outlineOpacity), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(
            GlassPainting::continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5));
    }
    painter->restore();
}

void FaintPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(&painter, QRectF(rect()), m_cornerRadius, m_fillOpacity, m_outlineOpacity);
}

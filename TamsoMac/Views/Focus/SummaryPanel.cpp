#include "TamsoMac/Views/Focus/SummaryPanel.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Views/Focus/SessionSummarySheet.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

SummaryPanel::SummaryPanel(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void SummaryPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor aura = SessionSummarySheet::summaryAuraColor();
    const QRectF area(rect());
    qreal radius = 20;
    qreal stroke = 1;
    QColor outline;
    switch (m_kind) {
    case Kind::hero:
        stroke = 1.5;
        outline = aura;
        break;
    case Kind::feedback:
        radius = 18;
        painter.fillPath(GlassPainting::continuousRoundedRect(area, radius), withOpacity(aura, 0.35));
        outline = withOpacity(aura, 0.55);
        break;
    case Kind::progress:
        painter.fillPath(GlassPainting::continuousRoundedRect(area, radius), white(0.06));
        outline = withOpacity(aura, 0.25);
        break;
    }
    const qreal inset = stroke / 2;
    painter.setPen(QPen(outline, stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(GlassPainting::continuousRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius - inset));
}

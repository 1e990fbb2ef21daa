#include "TamsoMac/Views/Focus/SummaryDetailsCard.h"

#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Views/Focus/SummaryDetailRow.h"

using GlassPainting::white;

SummaryDetailsCard::SummaryDetailsCard(const QList<SummaryDetailRow *> &rows, QWidget *parent)
    : QWidget(parent)
    , m_rows(rows)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (SummaryDetailRow *row : rows)
        column->addWidget(row);
}

void SummaryDetailsCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.fillPath(GlassPainting::continuousRoundedRect(area, 18), white(0.05));
    painter.setPen(QPen(white(0.08), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(GlassPainting::continuousRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 17.5));
}

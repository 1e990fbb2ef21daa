#include "TamsoMac/Views/Focus/SummaryDetailsCard.h"

#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Views/Focus/FaintPanel.h"
#include "TamsoMac/Views/Focus/SummaryDetailRow.h"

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
    FaintPanel::paint(&painter, QRectF(rect()), 18, 0.05, 0.08);
}

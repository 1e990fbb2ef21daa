#include "TamsoMac/Views/Dashboard/BalanceChartSection.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassSegmentedPicker.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Dashboard/BalanceHistoryChart.h"

using namespace BalanceChart;

BalanceChartSection::BalanceChartSection(QWidget *parent)
    : QWidget(parent)
    , m_chart(new BalanceHistoryChart(this))
    , m_picker(new GlassSegmentedPicker(
          {{QVariant::fromValue(static_cast<int>(BalancePeriod::week)), periodKey(BalancePeriod::week)},
           {QVariant::fromValue(static_cast<int>(BalancePeriod::month)), periodKey(BalancePeriod::month)},
           {QVariant::fromValue(static_cast<int>(BalancePeriod::year)), periodKey(BalancePeriod::year)}},
          QVariant::fromValue(static_cast<int>(BalancePeriod::week)), this))
{
    setObjectName(QStringLiteral("BalanceChartSection"));
    auto *column = new QVBoxLayout(this);
    // The chart's own margins reach past its 200-point frame: 21 points above it (room for the date
    // of a selected day), 11 below.
    column->setContentsMargins(16, 16, 16, 36 - 11);
    column->setSpacing(35 - 21);
    auto *titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(new PlainLabel(tamsoText(QStringLiteral("balance history")),
                                       appFont(QStringLiteral("Outfit-SemiBold"), 17), Qt::white,
                                       Qt::AlignLeft | Qt::AlignVCenter));
    titleRow->addStretch(1);
    titleRow->addWidget(m_picker);
    column->addLayout(titleRow);
    column->addWidget(m_chart);
    connect(m_picker, &GlassSegmentedPicker::activated, this,
            [this](const QVariant &value) { emit periodActivated(static_cast<BalancePeriod>(value.toInt())); });
}

void BalanceChartSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.1f));
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

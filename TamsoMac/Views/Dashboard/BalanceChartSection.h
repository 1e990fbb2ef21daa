#pragma once

#include <QWidget>

#include "TamsoMac/Views/Dashboard/BalanceChart.h"

class BalanceHistoryChart;
class GlassSegmentedPicker;

// The chart's card: the title, the period picker and the chart.
class BalanceChartSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceChartSection)

public:
    explicit BalanceChartSection(QWidget *parent = nullptr);

    BalanceHistoryChart *chart() const { return m_chart; }
    GlassSegmentedPicker *picker() const { return m_picker; }

signals:
    void periodActivated(BalanceChart::BalancePeriod period);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BalanceHistoryChart *m_chart;
    GlassSegmentedPicker *m_picker;
};

#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

#include "TamsoMac/Views/Dashboard/BalanceChart.h"

// The drawing of the balance history: the gradient area, the dot grid fading with depth, the curve,
// the marker of a pressed day, and the day or month labels under it. A press selects the day under
// the pointer and dragging moves the selection; releasing clears it.
class BalanceHistoryChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceHistoryChart)

public:
    static constexpr int chartHeight = 170;
    // Room for the selected day's date, which sits centred 10 points above the drawing area.
    static constexpr int topSpace = 22;
    static constexpr int labelGap = 8;
    static constexpr int labelHeight = 20;
    static constexpr int bottomSpace = 12;
    static constexpr int sideInset = 10;
    static constexpr double dotPitch = 6.5;

    explicit BalanceHistoryChart(QWidget *parent = nullptr);

    void setData(BalanceChart::BalancePeriod period, const QList<BalanceChart::BalancePoint> &points);
    const QList<BalanceChart::BalancePoint> &points() const { return m_points; }
    // The line and area colour, and the colour the dots fade to across the chart.
    void setColors(const QColor &accent, const QColor &second);

    std::optional<int> selectedDay() const { return m_selectedDay; }
    // The drawing area inside the widget.
    QRectF plotRect() const;

    QSize sizeHint() const override;

signals:
    void selectedDayChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void selectAt(double x);
    void setSelectedDay(std::optional<int> day);

    BalanceChart::BalancePeriod m_period = BalanceChart::BalancePeriod::week;
    QList<BalanceChart::BalancePoint> m_points;
    QColor m_accent;
    QColor m_second;
    std::optional<int> m_selectedDay;
};

#pragma once

#include <QDateTime>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QUuid>

#include <optional>

#include "TamsoMac/Models/MacTokenTransaction.h"

// The numbers and shapes of the balance history chart, apart from any widget: one point per calendar
// day worked backwards from the current balance through the local ledger, the smooth curve through
// them and where a press lands.
namespace BalanceChart {

enum class BalancePeriod { week, month, year };

// 7, 30 or 365.
int dayCount(BalancePeriod period);
// The picker's screen-text key: "week", "month", "year".
QString periodKey(BalancePeriod period);

struct BalancePoint
{
    QUuid id;
    // That many days before now, at now's time of day.
    QDateTime date;
    // The balance at the close of that day.
    qint64 balance = 0;
};

// Oldest day first, today last. Only entries booked while unlinked count; entries before the window
// or dated in the future move no point.
QList<BalancePoint> chartData(BalancePeriod period, const QList<MacTokenTransaction> &ledger, qint64 balance,
                              const QDateTime &now);

struct YCoords
{
    QList<double> y;
    // The horizontal distance between neighbouring points.
    double step = 0;
};

// The highest balance lies 10 % below the top, the lowest 10 % above the bottom; a flat history in the
// middle. The first point is at x = 0, the last at x = width.
YCoords chartYCoords(const QList<BalancePoint> &data, double width, double height);

// The curve through the points (at least two), its control points held between each segment's ends
// so it never rises above or dips below the data.
QPainterPath curve(const YCoords &coords);
// The curve's height at x, exactly as curve() draws it.
double curveY(const YCoords &coords, double x);

// The day under a press at x (0 = the first point), or none outside the points.
std::optional<int> dayAt(double x, int count, double width);

struct Label
{
    int index = 0;
    QString text;
};
// The labels under the chart: every day of a week, about every week of a month and every month of a
// year, always with today last.
QList<Label> labels(BalancePeriod period, const QList<BalancePoint> &data);

} // namespace BalanceChart

#include "TamsoMac/Views/Dashboard/BalanceChart.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Helpers/Saturating.h"

namespace BalanceChart {

int dayCount(BalancePeriod period)
{
    switch (period) {
    case BalancePeriod::week:
        return 7;
    case BalancePeriod::month:
        return 30;
    case BalancePeriod::year:
        return 365;
    }
    return 7;
}

QString periodKey(BalancePeriod period)
{
    switch (period) {
    case BalancePeriod::week:
        return QStringLiteral("week");
    case BalancePeriod::month:
        return QStringLiteral("month");
    case BalancePeriod::year:
        return QStringLiteral("year");
    }
    return {};
}

QList<BalancePoint> chartData(BalancePeriod period, const QList<MacTokenTransaction> &ledger, qint64 balance,
                              const QDateTime &now)
{
    // What each local day moved, so walking back costs one look-up per day whatever the ledger holds.
    QHash<QDate, qint64> movedOn;
    for (const MacTokenTransaction &transaction : ledger) {
        if (transaction.uid)
            continue;
        qint64 &moved = movedOn[transaction.date.toLocalTime().date()];
        moved = Saturating::add(moved, transaction.amount);
    }

    const int days = dayCount(period);
    QList<BalancePoint> points;
    points.reserve(days);
    qint64 running = balance;
    const QDateTime localNow = now.toLocalTime();
    for (int d = 0; d < days; ++d) {
        const QDateTime date = localNow.addDays(-d);
        if (!date.isValid())
            continue;
        points.append(BalancePoint {QUuid::createUuid(), date, running});
        running = Saturating::subtract(running, movedOn.value(date.date()));
    }
    std::reverse(points.begin(), points.end());
    return points;
}

YCoords chartYCoords(const QList<BalancePoint> &data, double width, double height)
{
    YCoords coords;
    if (data.isEmpty())
        return coords;
    const auto [low, high] = std::minmax_element(
        data.begin(), data.end(), [](const BalancePoint &a, const BalancePoint &b) { return a.balance < b.balance; });
    const double min = static_cast<double>(low->balance);
    const double range = static_cast<double>(high->balance) - min;
    coords.y.reserve(data.size());
    for (const BalancePoint &point : data) {
        const double t = range >= 1 ? (static_cast<double>(point.balance) - min) / range : 0.5;
        coords.y.append(height - 0.8 * height * t - 0.1 * height);
    }
    coords.step = width / std::max<qsizetype>(1, data.size() - 1);
    return coords;
}

namespace {

    struct Segment
    {
        double c1;
        double c2;
    };

    // The control heights of the segment from point k - 1 to point k.
    Segment controls(const QList<double> &y, qsizetype k)
    {
        const qsizetype n = y.size();
        const double a = y[k - 1];
        const double b = y[k];
        const double before = k >= 2 ? y[k - 2] : a;
        const double after = k + 1 < n ? y[k + 1] : b;
        const double low = std::min(a, b);
        const double high = std::max(a, b);
        return Segment {std::clamp(a + (b - before) / 6, low, high), std::clamp(b - (after - a) / 6, low, high)};
    }

} // namespace

QPainterPath curve(const YCoords &coords)
{
    QPainterPath path;
    const QList<double> &y = coords.y;
    if (y.size() < 2)
        return path;
    path.moveTo(0, y[0]);
    for (qsizetype k = 1; k < y.size(); ++k) {
        const double x0 = static_cast<double>(k - 1) * coords.step;
        const double x1 = static_cast<double>(k) * coords.step;
        const Segment s = controls(y, k);
        path.cubicTo(x0 + coords.step / 3, s.c1, x1 - coords.step / 3, s.c2, x1, y[k]);
    }
    return path;
}

double curveY(const YCoords &coords, double x)
{
    const QList<double> &y = coords.y;
    const qsizetype n = y.size();
    if (n < 2 || coords.step <= 0)
        return n == 1 ? y[0] : 0;
    const auto i = std::min<qsizetype>(static_cast<qsizetype>(x / coords.step), n - 2);
    const qsizetype f = std::max<qsizetype>(i, 0);
    const double a = y[f];
    const double b = y[f + 1];
    const Segment s = controls(y, f + 1);
    const double t = std::clamp((x - coords.step * static_cast<double>(f)) / coords.step, 0.0, 1.0);
    const double u = 1 - t;
    return u * u * u * a + 3 * t * u * u * s.c1 + 3 * t * t * u * s.c2 + t * t * t * b;
}

std::optional<int> dayAt(double x, int count, double width)
{
    if (count <= 0 || !std::isfinite(x))
        return std::nullopt;
    const double step = width / std::max(1, count - 1);
    if (step <= 0)
        return std::nullopt;
    // Truncation toward zero: a press less than a step left of the first point still picks it.
    const double index = std::trunc(x / step);
    if (index < 0 || index >= count)
        return std::nullopt;
    return static_cast<int>(index);
}

QList<Label> labels(BalancePeriod period, const QList<BalancePoint> &data)
{
    QList<Label> result;
    const auto count = static_cast<int>(data.size());
    const auto dayText = [&](int index) { return QString::number(data[index].date.date().day()); };
    if (period == BalancePeriod::week) {
        for (int i = 0; i < count; ++i)
            result.append(Label {i, dayText(i)});
        return result;
    }
    const int marks = period == BalancePeriod::month ? 7 : 12;
    const int stride = count > marks - 1 ? count / marks : 1;
    const auto text = [&](int index) {
        if (period == BalancePeriod::month)
            return dayText(index);
        return QLocale().monthName(data[index].date.date().month(), QLocale::ShortFormat).toLower();
    };
    for (int k = 0; k < std::min(count, marks); ++k) {
        const int index = k * stride;
        if (index < count)
            result.append(Label {index, text(index)});
    }
    if (count >= 2)
        result.append(Label {count - 1, text(count - 1)});
    return result;
}

} // namespace BalanceChart

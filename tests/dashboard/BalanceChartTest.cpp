#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainterPath>

#include "TamsoMac/Views/Dashboard/BalanceChart.h"
#include "TamsoMac/Views/Dashboard/BalanceHistoryChart.h"
#include "TestEnvironment.h"

using namespace Qt::StringLiterals;
using namespace BalanceChart;

namespace {

class BalanceChartTest : public TamsoTest
{
protected:
    QDateTime now() { return clock().now(); }

    MacTokenTransaction entry(int daysAgo, qint64 amount, std::optional<QString> uid = std::nullopt)
    {
        MacTokenTransaction t;
        t.id = QUuid::createUuid();
        t.date = now().addDays(-daysAgo).addSecs(-3600);
        t.amount = amount;
        t.uid = std::move(uid);
        return t;
    }

    static QList<qint64> balances(const QList<BalancePoint> &points)
    {
        QList<qint64> result;
        for (const BalancePoint &p : points)
            result.append(p.balance);
        return result;
    }
};

TEST_F(BalanceChartTest, DayBalancesWorkBackFromTheBalanceThroughTheLocalLedger)
{
    // Out of date order, as a ledger may hold them after a clock change.
    const QList<MacTokenTransaction> ledger = {
        entry(1, 1440),
        entry(0, -100),
        entry(40, 999), // before every window but the year's
        entry(2, 500, u"phone-user"_s), // booked while linked: moves nothing
        entry(-1, 77), // dated in the future: moves nothing
        entry(5, -40),
        entry(5, 20),
    };
    const QList<BalancePoint> week = chartData(BalancePeriod::week, ledger, 2000, now());
    EXPECT_EQ(balances(week), (QList<qint64> {680, 660, 660, 660, 660, 2100, 2000}));
    EXPECT_EQ(week.last().date, now());
    EXPECT_EQ(week.first().date, now().addDays(-6));

    const QList<BalancePoint> month = chartData(BalancePeriod::month, ledger, 2000, now());
    ASSERT_EQ(month.size(), 30);
    EXPECT_EQ(month.first().balance, 680);

    const QList<BalancePoint> year = chartData(BalancePeriod::year, ledger, 2000, now());
    ASSERT_EQ(year.size(), 365);
    EXPECT_EQ(year[364 - 40].balance, 680);
    EXPECT_EQ(year[364 - 41].balance, -319);
    EXPECT_EQ(year.first().balance, -319);
}

TEST_F(BalanceChartTest, HeightsSpanTheMiddleEightyPercentAndFlatSitsInTheMiddle)
{
    const QList<BalancePoint> rising = {{{}, {}, 0}, {{}, {}, 50}, {{}, {}, 100}};
    const YCoords coords = chartYCoords(rising, 300, 170);
    EXPECT_EQ(coords.y, (QList<double> {153, 85, 17}));
    EXPECT_EQ(coords.step, 150);

    const YCoords flat = chartYCoords({{{}, {}, 5}, {{}, {}, 5}}, 300, 170);
    EXPECT_EQ(flat.y, (QList<double> {85, 85}));
    EXPECT_EQ(flat.step, 300);
    EXPECT_EQ(chartYCoords({{{}, {}, 5}}, 300, 170).step, 300);
}

TEST_F(BalanceChartTest, TheCurveNeverOvershootsItsPoints)
{
    // A spike between two low points, and a step up onto a plateau.
    const QList<BalancePoint> data = {{{}, {}, 0}, {{}, {}, 0},   {{}, {}, 1000}, {{}, {}, 0},
                                      {{}, {}, 0}, {{}, {}, 500}, {{}, {}, 500},  {{}, {}, 500}};
    const YCoords coords = chartYCoords(data, 700, 170);
    const QPainterPath path = curve(coords);
    for (double x = 0; x <= 700; x += 0.5) {
        const auto k = std::min<qsizetype>(static_cast<qsizetype>(x / coords.step), coords.y.size() - 2);
        const double low = std::min(coords.y[k], coords.y[k + 1]);
        const double high = std::max(coords.y[k], coords.y[k + 1]);
        const double y = curveY(coords, x);
        ASSERT_GE(y, low - 1e-9) << x;
        ASSERT_LE(y, high + 1e-9) << x;
    }
    // The drawn path and the height function agree, and flat stretches stay flat.
    for (const double t : {0.1, 0.35, 0.5, 0.8}) {
        const QPointF p = path.pointAtPercent(t);
        EXPECT_NEAR(curveY(coords, p.x()), p.y(), 0.5) << t;
    }
    EXPECT_DOUBLE_EQ(curveY(coords, 6.4 * coords.step), coords.y[6]);
    EXPECT_DOUBLE_EQ(curveY(coords, 0.5 * coords.step), coords.y[0]);
}

TEST_F(BalanceChartTest, DayUnderAPress)
{
    const struct
    {
        double x;
        std::optional<int> day;
    } cases[] = {{0, 0},   {-49, 0}, {-51, std::nullopt}, {49.9, 0}, {50, 1}, {299, 5},
                 {300, 6}, {349, 6}, {350, std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(dayAt(c.x, 7, 300), c.day) << c.x;
    EXPECT_EQ(dayAt(10, 0, 300), std::nullopt);
    EXPECT_EQ(dayAt(10, 1, 300), 0);
}

TEST_F(BalanceChartTest, LabelsOfEachPeriod)
{
    const auto indexes = [this](BalancePeriod period) {
        QList<int> result;
        for (const Label &label : labels(period, chartData(period, {}, 0, now())))
            result.append(label.index);
        return result;
    };
    EXPECT_EQ(indexes(BalancePeriod::week), (QList<int> {0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(indexes(BalancePeriod::month), (QList<int> {0, 4, 8, 12, 16, 20, 24, 29}));
    EXPECT_EQ(indexes(BalancePeriod::year), (QList<int> {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 364}));
    const QList<Label> week = labels(BalancePeriod::week, chartData(BalancePeriod::week, {}, 0, now()));
    EXPECT_EQ(week.last().text, QString::number(now().date().day()));
}

TEST_F(BalanceChartTest, PressingAndDraggingSelectsADayUntilRelease)
{
    BalanceHistoryChart chart;
    chart.resize(320, chart.sizeHint().height()); // plot 300 wide from x = 10
    chart.setData(BalancePeriod::week, chartData(BalancePeriod::week, {}, 100, now()));
    QList<std::optional<int>> seen;
    QObject::connect(&chart, &BalanceHistoryChart::selectedDayChanged, &chart,
                     [&] { seen.append(chart.selectedDay()); });
    const auto send = [&](QEvent::Type type, double x, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, 80), chart.mapToGlobal(QPointF(x, 80)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &event);
    };
    send(QEvent::MouseButtonPress, 10 + 120, Qt::LeftButton);
    send(QEvent::MouseMove, 10 + 130, Qt::LeftButton); // same day: nothing
    send(QEvent::MouseMove, 10 + 310, Qt::LeftButton);
    send(QEvent::MouseMove, 10 + 500, Qt::LeftButton); // beyond the points: stays
    const QImage image = chart.grab().toImage();
    send(QEvent::MouseButtonRelease, 10 + 500, Qt::NoButton);
    EXPECT_EQ(seen, (QList<std::optional<int>> {2, 6, std::nullopt}));
    EXPECT_FALSE(image.isNull());
}

} // namespace

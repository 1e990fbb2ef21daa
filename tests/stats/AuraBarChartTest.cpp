#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "StatsTestSupport.h"
#include "TamsoMac/Views/Stats/AuraBarChart.h"

namespace {

using DayStat = ChartsView::DayStat;

// A run of days from the date, with these seconds; days from `future` on lie ahead.
QList<DayStat> days(const QDate &first, const QList<double> &seconds, int future = -1)
{
    QList<DayStat> stats;
    for (qsizetype i = 0; i < seconds.size(); ++i) {
        const bool ahead = future >= 0 && i >= future;
        stats.append({first.addDays(i).startOfDay(), ahead ? 0 : seconds[i], ahead});
    }
    return stats;
}

} // namespace

class AuraBarChartTest : public StatsTest
{
protected:
    // A chart of 7 columns 60 wide: 7 x 60 + 6 x 4 gaps + the 40-point gutter.
    AuraBarChart *chart(const QList<DayStat> &stats, int width = 7 * 60 + 6 * 4 + 40)
    {
        m_chart = std::make_unique<AuraBarChart>();
        m_chart->setStats(stats);
        m_chart->resize(width, m_chart->sizeHint().height());
        m_chart->show();
        return m_chart.get();
    }

    void click(int column)
    {
        QTest::mouseClick(m_chart.get(), Qt::LeftButton, {},
                          QPoint(int(column * 64 + 30), int(m_chart->chartHeight() - 5)));
    }

    std::unique_ptr<AuraBarChart> m_chart;
};

TEST_F(AuraBarChartTest, BarsScaleToTheLargestDayOfAtLeastAMinute)
{
    const QList<DayStat> quiet = days({2026, 3, 9}, {0, 30, 59, 0, 0, 0, 0}, 3);
    EXPECT_EQ(AuraBarChart::maxSeconds(quiet), 60);
    EXPECT_EQ(AuraBarChart::barHeight(quiet[0], 60, 160), 2) << "a day without time keeps a stub";
    EXPECT_EQ(AuraBarChart::barHeight(quiet[1], 60, 160), 80);
    EXPECT_EQ(AuraBarChart::barHeight(quiet[4], 60, 160), 0) << "a future day draws nothing";
    EXPECT_EQ(chart(quiet)->topLabel(), u"1m"_s);
    EXPECT_EQ(chart(quiet)->middleLabel(), u"<1m"_s);

    const QList<DayStat> busy = days({2026, 3, 9}, {7200, 3600, 0, 0, 0, 0, 0});
    EXPECT_EQ(chart(busy)->barRect(0), QRectF(8, 0, 44, 160)) << "the largest fills the plot, 44 wide at most";
    EXPECT_EQ(chart(busy)->barRect(1).top(), 80) << "half of it reaches the middle line";
    EXPECT_EQ(chart(busy)->topLabel(), u"2h 0m"_s);
    EXPECT_EQ(chart(busy)->middleLabel(), u"1h 0m"_s);
    EXPECT_EQ(chart({})->topLabel(), u"1m"_s) << "an empty chart still shows its scale";
    EXPECT_FALSE(isBlank(chart({})->grab().toImage()));
}

TEST_F(AuraBarChartTest, AClickSelectsABarAndASecondClickClearsIt)
{
    chart(days({2026, 3, 9}, {600, 1200, 300, 0, 0, 0, 0}, 3));
    QSignalSpy changed(m_chart.get(), &AuraBarChart::selectionChanged);

    EXPECT_EQ(AuraBarChart::columnAt({30, 100}, 444, 7, 160), 0);
    EXPECT_EQ(AuraBarChart::columnAt({62, 100}, 444, 7, 160), std::nullopt) << "the gap between columns";
    EXPECT_EQ(AuraBarChart::columnAt({94, 5}, 444, 7, 160), 1) << "the whole column height, not just the bar";
    EXPECT_EQ(AuraBarChart::columnAt({94, 170}, 444, 7, 160), std::nullopt) << "the day labels take no click";

    click(1);
    EXPECT_EQ(m_chart->selection(), 1);
    click(2);
    EXPECT_EQ(m_chart->selection(), 2) << "another bar moves the selection";
    click(2);
    EXPECT_EQ(m_chart->selection(), std::nullopt) << "the selected bar clears it";
    click(5);
    EXPECT_EQ(m_chart->selection(), std::nullopt) << "a future day takes no click";
    EXPECT_EQ(changed.size(), 3);
}

TEST_F(AuraBarChartTest, TheTooltipNamesTheDayAndStaysInside)
{
    chart(days({2026, 3, 5}, {6120, 0, 0, 0, 0, 0, 0}));
    m_chart->setSelection(0);
    EXPECT_EQ(AuraBarChart::tooltipDate(m_chart->stats()[0].date), u"thu, mar 5"_s);
    ASSERT_TRUE(m_chart->tooltipRect());
    EXPECT_EQ(m_chart->tooltipRect()->center(), QPointF(55, 34)) << "held 55 points from the left edge";
    m_chart->setSelection(6);
    EXPECT_EQ(m_chart->tooltipRect()->center(), QPointF(444 - 55, 34));
    m_chart->setSelection(9);
    EXPECT_FALSE(m_chart->tooltipRect()) << "a selection out of range draws no tooltip";

    EXPECT_EQ(AuraBarChart::tooltipCenter(300, 31, 15).x(), 150) << "over its column in between";
    EXPECT_EQ(AuraBarChart::tooltipCenter(100, 7, 0).x(), 45) << "a plot under 110 wide: the right rule wins";
}

TEST_F(AuraBarChartTest, DayLabelsStandEveryFewBars)
{
    QList<int> labelled;
    for (int i = 0; i < 31; ++i) {
        if (AuraBarChart::showsLabel(i, 5))
            labelled.append(i + 1);
    }
    EXPECT_EQ(labelled, QList<int>({1, 6, 11, 16, 21, 26, 31}));
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(AuraBarChart::showsLabel(i, 1));
    EXPECT_TRUE(AuraBarChart::showsLabel(3, 0)) << "an interval of 0 labels every bar instead of dividing by 0";
    chart(days({2026, 3, 1}, QList<double>(31, 120)))->setLabelEvery(0);
    EXPECT_FALSE(isBlank(m_chart->grab().toImage()));
}

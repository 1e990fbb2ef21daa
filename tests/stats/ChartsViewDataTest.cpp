#include <QSignalSpy>

#include <algorithm>
#include <cmath>

#include "AppIds.h"
#include "StatsTestSupport.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Views/Stats/AuraBarChart.h"
#include "TamsoMac/Views/Stats/ChartsView.h"
#include "TamsoMac/Views/Stats/UsageDayCache.h"

using namespace std::chrono_literals;
using Timeframe = ChartsView::Timeframe;

namespace {

const QString kDiscord = u"com.hnc.Discord"_s;
const QString kYouTube = u"web:youtube.com"_s;

QList<QString> keysOf(const QList<AppUsageEntry> &entries)
{
    QList<QString> keys;
    for (const AppUsageEntry &entry : entries)
        keys.append(entry.bundleId);
    return keys;
}

QList<double> secondsOf(const QList<ChartsView::DayStat> &stats)
{
    QList<double> seconds;
    for (const ChartsView::DayStat &stat : stats)
        seconds.append(stat.socialSeconds);
    return seconds;
}

} // namespace

class ChartsViewDataTest : public StatsTest
{
protected:
    void TearDown() override
    {
        m_view.reset();
        StatsTest::TearDown();
    }

    // The page as the charts section builds it, anchored at the clock's present.
    ChartsView *view()
    {
        if (!m_view)
            m_view = std::make_unique<ChartsView>(ScreenTimeTracker::shared(), AppBlocker::shared());
        return m_view.get();
    }

    std::unique_ptr<ChartsView> m_view;
};

TEST_F(ChartsViewDataTest, PeriodsHoldOneFigurePerLocalDay)
{
    struct Case
    {
        const char *name;
        Timeframe timeframe;
        QDateTime anchor;
        qsizetype days;
        QDate first;
        QString label;
    };
    const Case cases[] = {
        {"a day", Timeframe::day, local(2025, 3, 3), 1, {2025, 3, 3}, u"3 mar, 2025"_s},
        {"a week from a Sunday", Timeframe::week, local(2026, 3, 15, 22), 7, {2026, 3, 9}, u"mar 9 \u2013 mar 15"_s},
        {"a week across the year end",
         Timeframe::week,
         local(2026, 12, 31),
         7,
         {2026, 12, 28},
         u"dec 28 \u2013 jan 3"_s},
        {"the week the clocks go forward",
         Timeframe::week,
         local(2026, 3, 29, 3, 30),
         7,
         {2026, 3, 23},
         u"mar 23 \u2013 mar 29"_s},
        {"the week the clocks go back",
         Timeframe::week,
         local(2026, 10, 25),
         7,
         {2026, 10, 19},
         u"oct 19 \u2013 oct 25"_s},
        {"a December", Timeframe::month, local(2026, 12, 31, 23, 59), 31, {2026, 12, 1}, u"december 2026"_s},
        {"a leap February", Timeframe::month, local(2028, 2, 29), 29, {2028, 2, 1}, u"february 2028"_s},
        {"a March with the change", Timeframe::month, local(2026, 3, 1), 31, {2026, 3, 1}, u"march 2026"_s},
    };
    setNow(local(2029, 1, 1));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view()->setTimeframe(c.timeframe);
        view()->setAnchor(c.anchor);
        view()->reload();
        const QList<ChartsView::DayStat> &stats = view()->stats();
        ASSERT_EQ(stats.size(), c.days);
        for (qsizetype i = 0; i < stats.size(); ++i) {
            EXPECT_EQ(stats[i].date, c.first.addDays(i).startOfDay());
            EXPECT_FALSE(stats[i].isFuture);
        }
        EXPECT_EQ(view()->periodLabel(), c.label);
    }
}

TEST_F(ChartsViewDataTest, DaysAfterTodayAreFutureAndNeverRead)
{
    setNow(local(2026, 3, 11, 15));
    writeDay({2026, 3, 9}, {{kTelegram, 120}, {kYouTube, 60}, {kEditor, 500}});
    writeDay({2026, 3, 10}, {{kDiscord, 30.5}});
    // A file for a day still to come (a clock set back) must play no part.
    writeDay({2026, 3, 13}, {{kTelegram, 4000}});

    view()->setTimeframe(Timeframe::week);
    view()->reload();
    EXPECT_EQ(secondsOf(view()->stats()), QList<double>({180, 30.5, 0, 0, 0, 0, 0}))
        << "tracked apps and sites only; today is the tracker's running total";
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(view()->stats()[i].isFuture, i > 2) << i;
    EXPECT_EQ(view()->fileReads(), 2) << "only the past days' files";
    EXPECT_FALSE(keysOf(view()->breakdownEntries()).contains(kEditor));
    EXPECT_EQ(keysOf(view()->breakdownEntries()), QList<QString>({kTelegram, kYouTube, kDiscord}));
    EXPECT_TRUE(view()->periodContainsToday());

    // A second reload reads nothing again: the files did not change.
    view()->reload();
    EXPECT_EQ(view()->fileReads(), 2);
    writeDay({2026, 3, 10}, {{kDiscord, 90}});
    view()->reload();
    EXPECT_EQ(view()->fileReads(), 3);
    EXPECT_DOUBLE_EQ(view()->stats()[1].socialSeconds, 90);
}

TEST_F(ChartsViewDataTest, BrowsingAYearReadsEachDaysFileOnce)
{
    setNow(local(2027, 1, 20));
    QList<QDateTime> days;
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        writeDay(day, {{kTelegram, 60}});
        days.append(local(day.year(), day.month(), day.day()));
    }
    QList<QDateTime> months;
    for (int month = 1; month <= 12; ++month)
        months.append(local(2026, month, 10));
    QList<QDateTime> weeks;
    for (qsizetype i = 0; i < days.size(); i += 7)
        weeks.append(days[i]);
    weeks.append(days.last());
    struct Case
    {
        const char *name;
        Timeframe timeframe;
        QList<QDateTime> steps;
    };
    const Case cases[] = {
        {"month by month", Timeframe::month, months},
        {"month by month, opened on a month of that year", Timeframe::month,
         QList<QDateTime> {local(2026, 11, 15)} + months},
        {"month by month, there and back", Timeframe::month, months + QList<QDateTime>(months.rbegin(), months.rend())},
        {"week by week", Timeframe::week, weeks},
        {"day by day", Timeframe::day, days},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_view.reset();
        view()->setTimeframe(c.timeframe);
        for (const QDateTime &step : c.steps)
            view()->setAnchor(step);
        EXPECT_EQ(view()->fileReads(), 365);
    }

    // Once the page is no longer shown it lets go of what it read: the day shown is read again.
    view()->show();
    const qint64 shown = view()->fileReads();
    view()->hide();
    view()->show();
    EXPECT_EQ(view()->fileReads(), shown + 1);
}

TEST_F(ChartsViewDataTest, TheBreakdownMergesPerKeyAndFollowsTheSelection)
{
    setNow(local(2026, 3, 20));
    writeDay({2026, 3, 2}, {{kTelegram, 100, u"Telegram"_s}, {kDiscord, 0}});
    writeDay({2026, 3, 3}, {{kTelegram, 50, u"Telegram Desktop"_s}, {kYouTube, 400}, {kEditor, 999}});
    writeDay({2026, 3, 4}, {{kDiscord, 30}});
    view()->setTimeframe(Timeframe::month);
    view()->setAnchor(local(2026, 3, 5));
    view()->reload();

    const QList<AppUsageEntry> whole = view()->breakdownEntries();
    ASSERT_EQ(keysOf(whole), QList<QString>({kYouTube, kTelegram, kDiscord}));
    EXPECT_DOUBLE_EQ(whole[1].totalSeconds, 150);
    EXPECT_EQ(whole[1].appName, u"Telegram"_s) << "the name of the earliest day";
    EXPECT_EQ(view()->breakdownPeriodTitle(), u"march 2026"_s);

    // The chart's selection narrows the breakdown and its title to that day; clearing widens both.
    view()->setTimeSelection(2);
    EXPECT_EQ(keysOf(view()->breakdownEntries()), QList<QString>({kYouTube, kTelegram}));
    EXPECT_DOUBLE_EQ(view()->breakdownEntries()[1].totalSeconds, 50);
    EXPECT_EQ(view()->breakdownPeriodTitle(), u"mar 3"_s);
    view()->setTimeSelection(std::nullopt);
    EXPECT_EQ(view()->breakdownEntries(), whole);

    // A selection past the end counts as none; a future day's too.
    view()->setTimeSelection(40);
    EXPECT_EQ(view()->breakdownEntries(), whole);
    view()->setTimeSelection(25);
    EXPECT_EQ(view()->breakdownEntries(), whole);

    // The day filter belongs to the day list alone.
    view()->setDayFilter(UsageDetailView::UsageFilter::all);
    view()->setTimeSelection(std::nullopt);
    EXPECT_FALSE(keysOf(view()->breakdownEntries()).contains(kEditor));

    // Changing the period starts over without a selection.
    view()->setTimeSelection(1);
    view()->setTimeframe(Timeframe::week);
    EXPECT_FALSE(view()->timeSelection());
}

TEST_F(ChartsViewDataTest, TitlesNameTodayYesterdayAndOtherDays)
{
    setNow(local(2026, 3, 10, 0, 30));
    EXPECT_EQ(ChartsView::dayTitle(local(2026, 3, 10, 23)), u"today"_s);
    EXPECT_EQ(ChartsView::dayTitle(local(2026, 3, 9, 0, 0)), u"yesterday"_s);
    EXPECT_EQ(ChartsView::dayTitle(local(2026, 3, 8, 23, 59)), u"mar 8"_s);
    view()->reload();
    EXPECT_EQ(view()->breakdownPeriodTitle(), u"today"_s) << "a day without a selection is titled by its day";
}

TEST_F(ChartsViewDataTest, TheLiveRefreshFollowsTodayAndKeepsTheChosenDay)
{
    setNow(local(2026, 3, 11, 10));
    writeDay({2026, 3, 9}, {{kTelegram, 120}});
    RunningApplication telegram = platform().workspace.makeApplication(kTelegram, u"Telegram"_s);
    view()->setTimeframe(Timeframe::week);
    view()->reload();
    view()->setTimeSelection(0);
    QSignalSpy reloads(view(), &ChartsView::statsChanged);

    platform().workspace.activate(telegram);
    advance(10s);
    ASSERT_GE(reloads.size(), 1);
    EXPECT_DOUBLE_EQ(view()->stats()[2].socialSeconds, 10) << "today's bar is the tracker's running total";
    EXPECT_EQ(view()->timeSelection(), 0) << "the chosen day is still in the week";
    EXPECT_EQ(view()->breakdownPeriodTitle(), u"mar 9"_s);

    // Last week does not hold today: the tracker's seconds change nothing there.
    view()->setAnchor(local(2026, 3, 4));
    EXPECT_FALSE(view()->periodContainsToday());
    reloads.clear();
    advance(10s);
    EXPECT_TRUE(reloads.isEmpty());

    // A change of the tracked apps changes past figures at once.
    view()->setAnchor(local(2026, 3, 9));
    SocialSelection::shared()->toggleApp(kTelegram);
    EXPECT_DOUBLE_EQ(view()->stats()[0].socialSeconds, 0);
}

TEST_F(ChartsViewDataTest, DamagedFiguresAreCleanedOnReading)
{
    setNow(local(2026, 3, 11));
    // A negative and an absurd total (JSON itself cannot carry a non-finite one).
    writeRawDay({2026, 3, 9},
                "[{\"bundleId\":\"ru.keepcoder.Telegram\",\"appName\":\"Telegram\",\"totalSeconds\":-50,"
                "\"dateString\":\"2026-03-09\"},"
                "{\"bundleId\":\"web:youtube.com\",\"appName\":\"youtube.com\",\"totalSeconds\":1e300,"
                "\"dateString\":\"2026-03-09\"},"
                "{\"bundleId\":\"com.hnc.Discord\",\"appName\":\"Discord\",\"totalSeconds\":90,"
                "\"dateString\":\"2026-03-09\"}]");
    writeRawDay({2026, 3, 10}, "not json");
    view()->setTimeframe(Timeframe::week);
    view()->reload();

    EXPECT_DOUBLE_EQ(view()->stats()[0].socialSeconds, 90) << "figures no day can hold are left out";
    for (const AppUsageEntry &entry : view()->breakdownEntries()) {
        SCOPED_TRACE(entry.bundleId.toStdString());
        EXPECT_GT(entry.totalSeconds, 0);
        EXPECT_LE(entry.totalSeconds, UsageDayCache::longestDaySeconds);
    }
    EXPECT_FALSE(keysOf(view()->breakdownEntries()).contains(kTelegram)) << "a negative total counts as nothing";

    // An unreadable day is an empty day; it and each figure left out are reported once however often
    // the page reloads.
    EXPECT_DOUBLE_EQ(view()->stats()[1].socialSeconds, 0);
    view()->reload();
    const auto errors = std::count_if(logLines().begin(), logLines().end(), [](const QString &line) {
        return line.startsWith(u"[UsageStore] Load error: "_s);
    });
    EXPECT_EQ(errors, 3) << logLines().join(u"\n"_s).toStdString();

    // The same cleaning holds for any figure, the tracker's running total included.
    struct Case
    {
        const char *name;
        double in;
        double out;
    };
    const Case cases[] = {
        {"not a number", std::nan(""), 0},
        {"infinite", HUGE_VAL, 0},
        {"negative", -5, 0},
        {"beyond a day", 1e300, UsageDayCache::longestDaySeconds},
        {"an hour", 3600, 3600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsageDayCache::cleanSeconds(c.in), c.out);
    }
}

TEST_F(ChartsViewDataTest, TheDayListShowsTheTenLargestAndFoldsTheRest)
{
    setNow(local(2026, 3, 11));
    QList<Use> uses;
    for (int i = 0; i < 11; ++i)
        uses.append({u"web:site%1.example"_s.arg(i), 600.0 - i * 10});
    uses.append({u"web:short.example"_s, 59.9});
    uses.append({u"web:idle.example"_s, 0});
    uses.append({kEditor, 61});
    writeDay({2026, 3, 10}, uses);
    SocialSelection::shared()->setDomains({});
    for (int i = 0; i < 11; ++i)
        SocialSelection::shared()->toggleDomain(u"site%1.example"_s.arg(i));
    view()->setAnchor(local(2026, 3, 10));
    view()->reload();

    UsageDetailView::Rows rows = view()->dayRows();
    ASSERT_EQ(rows.top.size(), 10);
    EXPECT_EQ(rows.top.first().bundleId, u"web:site0.example"_s);
    EXPECT_EQ(rows.otherCount, 1) << "the eleventh; untracked and short entries are filtered out";
    EXPECT_DOUBLE_EQ(rows.otherSeconds, 500);
    EXPECT_DOUBLE_EQ(rows.maxSeconds, 600);

    view()->setDayFilter(UsageDetailView::UsageFilter::all);
    rows = view()->dayRows();
    EXPECT_EQ(rows.top.size(), 10);
    EXPECT_EQ(rows.otherCount, 3) << "the two beyond the tenth and the short one; 0 seconds never count";
    EXPECT_DOUBLE_EQ(rows.otherSeconds, 500 + 61 + 59.9);
}

#include "AppIds.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include "TamsoMac/Core/BlockedSiteHandler.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/ShieldStayChecker.h"
#include "TamsoMac/Core/SocialSecondsReporter.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Helpers/DayKey.h"
#include "platform/SharedInstances.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class RecordingBlocker final : public BlockedSiteHandler
{
public:
    QSet<QString> blocked;
    QList<QPair<QString, QString>> told;

    QSet<QString> allBlockedDomains() const override { return blocked; }
    void handleBlockedDomain(const QString &domain, const QString &browserBundleId) override
    {
        told.append({domain, browserBundleId});
    }
};

class RecordingShield final : public ShieldStayChecker
{
public:
    int checks = 0;
    void checkStayCondition() override { ++checks; }
};

class RecordingReporter final : public SocialSecondsReporter
{
public:
    double total = 0.0;
    int calls = 0;
    void add(double seconds) override
    {
        total += seconds;
        ++calls;
    }
};

} // namespace

class ScreenTimeTrackerTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        BlockedSiteHandler::setCurrent(&blocker);
        ShieldStayChecker::setCurrent(&shield);
        SocialSecondsReporter::setCurrent(&reporter);
        telegram = platform().workspace.makeApplication(kTelegram, u"Telegram"_s);
        editor = platform().workspace.makeApplication(kEditor, u"Text Editor"_s);
        chrome = platform().workspace.makeApplication(kChrome, u"Google Chrome"_s);
    }

    void TearDown() override
    {
        TamsoTest::TearDown();
        BlockedSiteHandler::setCurrent(nullptr);
        ShieldStayChecker::setCurrent(nullptr);
        SocialSecondsReporter::setCurrent(nullptr);
    }

    ScreenTimeTracker *tracker() { return ScreenTimeTracker::shared(); }

    double seconds(const QString &key) { return tracker()->todayEntries().value(key).totalSeconds; }

    // The browser in front showing a page with this title.
    void showPage(const QString &title)
    {
        platform().accessibility.changeTitle(chrome.processId, title + u" - Google Chrome"_s);
    }

    void setLocalTime(QDate date, QTime time) { clock().setNow(QDateTime(date, time, QTimeZone::systemTimeZone())); }

    // The user sets the clock: only the wall time moves, intervals go on as measured.
    void setWallClock(QDate date, QTime time)
    {
        const QDateTime target(date, time, QTimeZone::systemTimeZone());
        clock().sleep(std::chrono::milliseconds(clock().now().msecsTo(target)));
    }

    RecordingBlocker blocker;
    RecordingShield shield;
    RecordingReporter reporter;
    RunningApplication telegram;
    RunningApplication editor;
    RunningApplication chrome;
};

TEST_F(ScreenTimeTrackerTest, NothingIsCreditedBeforeTheFirstActivation)
{
    platform().workspace.setFrontmost(chrome);
    tracker();
    EXPECT_EQ(platform().accessibility.observedProcesses(), QList<ProcessId> {chrome.processId})
        << "the browser in front is watched from the start";
    showPage(u"YouTube"_s);
    advance(60s);
    EXPECT_TRUE(tracker()->todayEntries().isEmpty());
    EXPECT_FALSE(tracker()->activeSession());
    EXPECT_TRUE(blocker.told.isEmpty());

    platform().workspace.activate(telegram);
    advance(10s);
    EXPECT_DOUBLE_EQ(seconds(kTelegram), 10.0);
    EXPECT_EQ(tracker()->todayEntries().value(kTelegram).appName, u"Telegram"_s);
}

TEST_F(ScreenTimeTrackerTest, UnderASecondCarriesOverButIsLostOnActivation)
{
    tracker();
    platform().workspace.activate(telegram);
    const QDateTime started = tracker()->activeSession()->startedAt;

    clock().advance(600ms);
    tracker()->heartbeat();
    EXPECT_FALSE(tracker()->todayEntries().contains(kTelegram));
    EXPECT_EQ(tracker()->activeSession()->startedAt, started) << "the start stays for the next heartbeat";

    clock().advance(900ms);
    tracker()->heartbeat();
    EXPECT_DOUBLE_EQ(seconds(kTelegram), 1.5);

    clock().advance(700ms);
    platform().workspace.activate(editor);
    EXPECT_DOUBLE_EQ(seconds(kTelegram), 1.5) << "the new interval replaces the old one's remainder";
    EXPECT_EQ(tracker()->activeSession()->bundleId, kEditor);
}

TEST_F(ScreenTimeTrackerTest, TenMinutesAwayCreditOnlyTheThresholdAndFiveSecondsOnReturn)
{
    tracker();
    platform().workspace.activate(telegram);
    platform().input.userInput();
    advance(10min);
    // Heartbeats up to 175 s are credited; from 180 s on the user counts as idle.
    EXPECT_DOUBLE_EQ(seconds(kTelegram), 175.0);

    advance(2s);
    platform().input.userInput();
    advance(3s);
    EXPECT_DOUBLE_EQ(seconds(kTelegram), 180.0) << "only the seconds since the last idle heartbeat";
    EXPECT_DOUBLE_EQ(tracker()->totalSocialSecondsToday(), 180.0);
}

TEST_F(ScreenTimeTrackerTest, ANightAsleepIsNeverCredited)
{
    tracker();
    platform().workspace.activate(telegram);
    advance(3s);
    clock().sleep(8h);
    // The user opens the lid and types at once: no idle time to drop the night with.
    platform().input.userInput();
    advance(2s);
    EXPECT_DOUBLE_EQ(seconds(kTelegram), 5.0);
    EXPECT_DOUBLE_EQ(reporter.total, 5.0);
}

TEST_F(ScreenTimeTrackerTest, ABrowserShowingAKnownSiteGrowsBothEntries)
{
    tracker();
    platform().workspace.activate(chrome);
    showPage(u"Funny cats - YouTube"_s);
    advance(60s);

    EXPECT_DOUBLE_EQ(seconds(kChrome), 60.0);
    // The site is known from the first poll, 0.2 s after the switch.
    EXPECT_DOUBLE_EQ(seconds(u"web:youtube.com"_s), 59.8);
    EXPECT_EQ(tracker()->todayEntries().value(u"web:youtube.com"_s).appName, u"youtube.com"_s);
    EXPECT_EQ(tracker()->todayWebEntries().value(u"web:youtube.com"_s),
              tracker()->todayEntries().value(u"web:youtube.com"_s));
    EXPECT_EQ(tracker()->currentBrowserDomain(), u"youtube.com"_s);

    // The browser itself is not tracked; only the site's seconds are social.
    EXPECT_DOUBLE_EQ(tracker()->totalSocialSecondsToday(), 59.8);
    EXPECT_DOUBLE_EQ(reporter.total, 59.8);

    // An untracked site and an untracked app grow their entries but not the social total.
    showPage(u"tamso/engine: Pull requests - GitHub"_s);
    advance(10s);
    platform().workspace.activate(editor);
    advance(10s);
    EXPECT_NEAR(seconds(u"web:github.com"_s), 9.8, 1e-9);
    EXPECT_DOUBLE_EQ(seconds(kEditor), 10.0);
    EXPECT_NEAR(tracker()->totalSocialSecondsToday(), 59.8, 1e-9);
    EXPECT_NEAR(reporter.total, tracker()->totalSocialSecondsToday(), 1e-9);
    EXPECT_EQ(tracker()->todayWebEntries().size(), 2);
    EXPECT_FALSE(tracker()->currentBrowserDomain());
}

TEST_F(ScreenTimeTrackerTest, AnAddressIsBookedAsTheLongestTrackedOrBlockedSite)
{
    blocker.blocked = {u"news.example.org"_s};
    platform().browserScripting.setActiveTabUrl(kChrome, u"https://m.youtube.com/shorts"_s);
    tracker();
    platform().workspace.activate(chrome);
    advance(200ms);
    EXPECT_EQ(tracker()->currentBrowserDomain(), u"youtube.com"_s);

    platform().browserScripting.setActiveTabUrl(kChrome, u"https://live.news.example.org/x"_s);
    tracker()->pollBrowserTab();
    EXPECT_EQ(tracker()->currentBrowserDomain(), u"news.example.org"_s);

    // An address without a host (a browser page) falls back to the title.
    platform().browserScripting.setActiveTabUrl(kChrome, u"chrome://settings"_s);
    platform().accessibility.setFocusedWindowTitle(u"Settings - Reddit - Google Chrome"_s);
    tracker()->pollBrowserTab();
    EXPECT_EQ(tracker()->currentBrowserDomain(), u"reddit.com"_s);
}

TEST_F(ScreenTimeTrackerTest, TheBlockerHearsOfEachSiteChangeOnceAndTheShieldIsCheckedAfterEachPoll)
{
    tracker();
    platform().accessibility.setFocusedWindowTitle(u"Home - YouTube - Google Chrome"_s);
    platform().workspace.activate(chrome);
    advance(200ms);
    EXPECT_EQ(blocker.told, (QList<QPair<QString, QString>> {{u"youtube.com"_s, kChrome}}));
    EXPECT_EQ(shield.checks, 1);

    // A burst of events inside the debounce window yields one poll of the state after the last one.
    showPage(u"r/cpp - Reddit"_s);
    advance(100ms);
    showPage(u"Home - YouTube"_s);
    advance(100ms);
    EXPECT_EQ(shield.checks, 1);
    advance(100ms);
    EXPECT_EQ(shield.checks, 2);
    EXPECT_EQ(blocker.told.size(), 1) << "A -> B -> A inside the window tells the blocker nothing";

    showPage(u"r/cpp - Reddit"_s);
    advance(200ms);
    EXPECT_EQ(blocker.told.last(), qMakePair(u"reddit.com"_s, kChrome));
    EXPECT_EQ(shield.checks, 3);

    // The heartbeat's own poll sees the same site: no word to the blocker, no shield check.
    advance(5s);
    EXPECT_EQ(blocker.told.size(), 2);
    EXPECT_EQ(shield.checks, 3);

    // A page without a site ends the site's period; the same site afterwards is news again.
    showPage(u"New Tab"_s);
    advance(200ms);
    EXPECT_FALSE(tracker()->currentBrowserDomain());
    showPage(u"r/cpp - Reddit"_s);
    advance(200ms);
    EXPECT_EQ(blocker.told.size(), 3);
}

TEST_F(ScreenTimeTrackerTest, MidnightWritesTheOldDayAndStartsTheNewOneAtZero)
{
    const QDate day(2026, 3, 10);
    setLocalTime(day, QTime(23, 59, 50));
    tracker();
    platform().workspace.activate(telegram);
    advance(5s);
    EXPECT_DOUBLE_EQ(tracker()->totalSocialSecondsToday(), 5.0);

    advance(5s); // the heartbeat at 00:00:00
    UsageStore store;
    const QList<AppUsageEntry> oldDay = store.load(u"2026-03-10"_s);
    ASSERT_EQ(oldDay.size(), 1);
    EXPECT_DOUBLE_EQ(oldDay.first().totalSeconds, 5.0);
    // The interval that spans midnight goes wholly to the new day.
    EXPECT_DOUBLE_EQ(tracker()->totalSocialSecondsToday(), 5.0);
    EXPECT_EQ(tracker()->todayEntries().value(kTelegram).dateString, u"2026-03-11"_s);
    EXPECT_EQ(tracker()->socialSeconds(1), 5.0);
}

TEST_F(ScreenTimeTrackerTest, ASaveJustAfterMidnightNeverWritesYesterdayIntoToday)
{
    setLocalTime(QDate(2026, 3, 10), QTime(23, 59, 0));
    tracker();
    platform().workspace.activate(telegram);
    advance(55s);
    // Past midnight before any heartbeat has seen it.
    clock().advance(7s);
    tracker()->persistToDisk();

    UsageStore store;
    ASSERT_EQ(store.load(u"2026-03-10"_s).size(), 1);
    EXPECT_DOUBLE_EQ(store.load(u"2026-03-10"_s).first().totalSeconds, 55.0);
    EXPECT_TRUE(store.load(u"2026-03-11"_s).isEmpty());
    EXPECT_TRUE(tracker()->todayEntries().isEmpty());
    EXPECT_EQ(tracker()->totalSocialSecondsToday(), 0.0);
}

TEST_F(ScreenTimeTrackerTest, ASiteReadJustAfterMidnightStartsTheNewDay)
{
    // Heartbeats fall on :58 and :03, so a tab switch at 00:00:00 comes before any heartbeat of the day.
    setLocalTime(QDate(2026, 3, 10), QTime(23, 59, 3));
    tracker();
    platform().workspace.activate(chrome);
    showPage(u"YouTube"_s);
    advance(57s);
    showPage(u"Reddit"_s);
    advance(200ms);

    EXPECT_EQ(ScreenTimeTracker::dateString(0), u"2026-03-11"_s);
    for (const AppUsageEntry &entry : tracker()->todayEntries())
        EXPECT_EQ(entry.dateString, u"2026-03-11"_s) << entry.bundleId.toStdString();
    UsageStore store;
    EXPECT_EQ(store.load(u"2026-03-10"_s).size(), 2);
}

TEST_F(ScreenTimeTrackerTest, ADayTheClockMovesToContinuesFromItsFile)
{
    struct Case
    {
        const char *name;
        QDate startDay;
        // Seconds credited on the start day before the clock is moved.
        int creditedFirst;
    };
    const Case cases[] = {
        {"set back to a recorded day", QDate(2026, 3, 11), 10},
        {"set forward to a recorded day", QDate(2026, 3, 9), 10},
        {"moved before anything was credited", QDate(2026, 3, 11), 0},
    };
    const QDate recorded(2026, 3, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstancesForTesting();
        UsageStore store;
        for (const QString &file : QDir(store.directory()).entryList(QDir::Files))
            QFile::remove(store.directory() + u'/' + file);
        store.save({{kTelegram, u"Telegram"_s, 5000.0, u"2026-03-10"_s}}, u"2026-03-10"_s);

        setWallClock(c.startDay, QTime(10, 0, 0));
        tracker();
        if (c.creditedFirst > 0) {
            platform().workspace.activate(telegram);
            advance(std::chrono::seconds(c.creditedFirst));
        }
        setWallClock(recorded, QTime(18, 0, 0));
        platform().workspace.activate(telegram);
        advance(5s);
        EXPECT_DOUBLE_EQ(tracker()->totalSocialSecondsToday(), 5005.0);
        tracker()->persistToDisk();

        const QList<AppUsageEntry> day = store.load(u"2026-03-10"_s);
        ASSERT_EQ(day.size(), 1);
        EXPECT_DOUBLE_EQ(day.first().totalSeconds, 5005.0);
        const QList<AppUsageEntry> left = store.load(DayKey::fromDate(c.startDay));
        EXPECT_EQ(left.isEmpty() ? 0.0 : left.first().totalSeconds, double(c.creditedFirst))
            << "the day left keeps its own";
    }
}

TEST_F(ScreenTimeTrackerTest, TodayIsSavedEveryThirtySeconds)
{
    tracker();
    platform().workspace.activate(telegram);
    UsageStore store;
    const auto onDisk = [&store] {
        const QList<AppUsageEntry> saved = store.load(ScreenTimeTracker::dateString(0));
        return saved.isEmpty() ? 0.0 : saved.first().totalSeconds;
    };
    // Whichever of the heartbeat and the save at the same second runs first, the file holds the
    // credits up to the last heartbeat at every 30 s, and nothing changes it in between.
    advance(29s);
    EXPECT_EQ(onDisk(), 0.0);
    advance(1s);
    const double first = onDisk();
    EXPECT_GE(first, 25.0);
    advance(29s);
    EXPECT_EQ(onDisk(), first);
    advance(1s);
    EXPECT_GE(onDisk(), first + 25.0);
}

TEST_F(ScreenTimeTrackerTest, ScreensAsleepCreditAndSave)
{
    tracker();
    platform().workspace.activate(telegram);
    clock().advance(3s);
    platform().workspace.sleepScreens();
    UsageStore store;
    const QList<AppUsageEntry> saved = store.load(ScreenTimeTracker::dateString(0));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_DOUBLE_EQ(saved.first().totalSeconds, 3.0);
}

TEST_F(ScreenTimeTrackerTest, AnActivationWithoutAnIdIsIgnored)
{
    tracker();
    platform().workspace.activate(telegram);
    advance(2s);
    platform().workspace.activate(platform().workspace.makeApplication(QString()));
    advance(3s);
    EXPECT_DOUBLE_EQ(seconds(kTelegram), 5.0);
    EXPECT_EQ(tracker()->activeSession()->bundleId, kTelegram);
}

TEST_F(ScreenTimeTrackerTest, StartReadsTodaysFileWithTheCurrentSelection)
{
    UsageStore store;
    const QString today = ScreenTimeTracker::dateString(0);
    store.save({{kTelegram, u"Telegram"_s, 100.0, today},
                {u"web:youtube.com"_s, u"youtube.com"_s, 40.0, today},
                {kEditor, u"Text Editor"_s, 500.0, today}},
               today);
    SocialSelection::shared()->toggleDomain(u"youtube.com"_s);

    EXPECT_DOUBLE_EQ(tracker()->totalSocialSecondsToday(), 100.0);
    EXPECT_EQ(tracker()->todayWebEntries().keys(), QList<QString> {u"web:youtube.com"_s});
    const QList<AppUsageEntry> sorted = tracker()->todaySorted();
    ASSERT_EQ(sorted.size(), 3);
    EXPECT_EQ(sorted[0].bundleId, kEditor);
    EXPECT_EQ(sorted[2].bundleId, u"web:youtube.com"_s);

    // The total is not recomputed when the selection changes.
    SocialSelection::shared()->toggleApp(kTelegram);
    EXPECT_DOUBLE_EQ(tracker()->totalSocialSecondsToday(), 100.0);
}

TEST_F(ScreenTimeTrackerTest, SocialSecondsOfPastDays)
{
    UsageStore store;
    const QString yesterday = ScreenTimeTracker::dateString(1);
    const QString twoDaysAgo = ScreenTimeTracker::dateString(2);
    store.save({{kEditor, u"Text Editor"_s, 50.0, twoDaysAgo}}, twoDaysAgo);
    store.save({{kTelegram, u"Telegram"_s, 30.0, yesterday},
                {u"web:reddit.com"_s, u"reddit.com"_s, 12.5, yesterday},
                {kEditor, u"Text Editor"_s, 50.0, yesterday}},
               yesterday);

    EXPECT_EQ(tracker()->socialSeconds(1), 42.5);
    EXPECT_EQ(tracker()->socialSeconds(2), 0.0) << "a day with only untracked keys";
    EXPECT_EQ(tracker()->socialSeconds(3), std::nullopt) << "a day without a file";
    EXPECT_EQ(ScreenTimeTracker::dateString(0), u"2026-03-10"_s);
    EXPECT_EQ(ScreenTimeTracker::dateString(-1), u"2026-03-11"_s);
}

TEST_F(ScreenTimeTrackerTest, NegativeTotalsInAFileCountAsNothing)
{
    const QString yesterday = ScreenTimeTracker::dateString(1);
    const QString entry = uR"({"bundleId":"%1","appName":"x","totalSeconds":%2,"dateString":"%3"})"_s;
    QFile file(UsageStore().fileName(yesterday));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        (u"["_s + entry.arg(kTelegram, u"-500"_s, yesterday) + u","_s + entry.arg(kEditor, u"30"_s, yesterday) + u"]"_s)
            .toUtf8());
    file.close();
    SocialSelection::shared()->setBundleIds({kTelegram, kEditor});

    EXPECT_EQ(tracker()->socialSeconds(1), 30.0);
}

TEST_F(ScreenTimeTrackerTest, NoEntryOfADayCountsOrGrowsBeyondTheDaysSeconds)
{
    const QString today = ScreenTimeTracker::dateString(0);
    const QString entry = uR"({"bundleId":"%1","appName":"x","totalSeconds":%2,"dateString":"%3"})"_s;
    QFile file(UsageStore().fileName(today));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        (u"["_s + entry.arg(kTelegram, u"1e308"_s, today) + u","_s + entry.arg(kEditor, u"86398"_s, today) + u"]"_s)
            .toUtf8());
    file.close();
    SocialSelection::shared()->setBundleIds({kTelegram, kEditor});

    EXPECT_DOUBLE_EQ(tracker()->totalSocialSecondsToday(), 86398.0);
    platform().workspace.activate(editor);
    advance(5s);
    EXPECT_DOUBLE_EQ(seconds(kEditor), 86400.0);
    EXPECT_DOUBLE_EQ(tracker()->totalSocialSecondsToday(), 86400.0);
    EXPECT_DOUBLE_EQ(reporter.total, 2.0) << "only what the day could still hold is reported";

    tracker()->persistToDisk();
    const QList<AppUsageEntry> saved = UsageStore().load(today);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().bundleId, kEditor);
    EXPECT_DOUBLE_EQ(saved.first().totalSeconds, 86400.0);
}

#include "AppIds.h"
#include "BlockerTestSupport.h"
#include "ShieldWindowRecorder.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/ShieldWindowManager.h"

using namespace std::chrono_literals;

namespace {

const QString kDiscord = QStringLiteral("com.hammerandchisel.discord");
const QString kReddit = QStringLiteral("reddit.com");

} // namespace

class BlockingDecisionsTest : public BlockerTest
{
protected:
    void SetUp() override
    {
        BlockerTest::SetUp();
        windows = std::make_unique<ShieldWindowRecorder>();
    }

    ShieldWindowManager &shield() { return *ShieldWindowManager::shared(); }

    // The soft settings every case starts from: Telegram and reddit.com blocked.
    void configure(qint64 balance = 10'000)
    {
        SoftBlockConfig config = blocker().softConfig();
        config.blockedBundleIds = {kTelegram};
        config.blockedAppNames = {{kTelegram, QStringLiteral("Telegram")}};
        config.blockedDomains = {kReddit};
        blocker().setSoftConfig(config);
        blocker().setTokenBalance(balance);
    }

    // The next case of a table: nothing stored, a new shield window maker, the same settings.
    void startCaseOver()
    {
        startOver();
        windows = std::make_unique<ShieldWindowRecorder>();
        configure();
    }

    // The shield goes and its fade ends.
    void closeShield()
    {
        shield().dismissShield();
        advance(ShieldWindowManager::fadeOutDuration);
    }

    // Chrome in front showing the address; the tracker polls it 0.2 s after the switch.
    RunningApplication openInChrome(const QString &url)
    {
        platform().browserScripting.setActiveTabUrl(kChrome, url);
        ScreenTimeTracker::shared();
        const RunningApplication chrome = platform().workspace.makeApplication(kChrome, QStringLiteral("Chrome"));
        platform().workspace.activate(chrome);
        advance(200ms);
        return chrome;
    }

    std::unique_ptr<ShieldWindowRecorder> windows;
};

TEST_F(BlockingDecisionsTest, BlockedOrNot)
{
    enum class Hard { none, beforeStart, running, atEnd };
    struct Case
    {
        const char *name;
        FocusMode mode;
        bool paidUnlocks;
        Hard hard;
        bool inSessionList;
        // Seconds the wall clock moves on after the set-up, without any timer running.
        qint64 secondsLater;
        bool appBlocked;
        bool siteBlocked;
    };
    const Case cases[] = {
        {"awareness blocks nothing", FocusMode::awareness, false, Hard::none, false, 0, false, false},
        {"soft mode blocks the listed app and site", FocusMode::soft, false, Hard::none, false, 0, true, true},
        {"a paid unlock frees app and site", FocusMode::soft, true, Hard::none, false, 0, false, false},
        {"an unlock at its expiry frees nothing", FocusMode::soft, true, Hard::none, false, 15 * 60, true, true},
        {"a running session blocks its own app", FocusMode::hard, false, Hard::running, true, 0, true, true},
        {"a session blocks no app outside its list", FocusMode::hard, false, Hard::running, false, 0, false, true},
        {"paid unlocks do not count in hard mode", FocusMode::hard, true, Hard::running, true, 0, true, true},
        {"a session blocks no app before its start", FocusMode::hard, false, Hard::beforeStart, true, 0, false, true},
        {"a session blocks no app from its end on, its sites still", FocusMode::hard, false, Hard::atEnd, true, 0,
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        configure();
        if (c.mode != FocusMode::awareness)
            blocker().activateSoft();
        if (c.paidUnlocks) {
            ASSERT_TRUE(blocker().softUnlock(kTelegram));
            ASSERT_TRUE(blocker().softUnlock(QStringLiteral("web:") + kReddit));
        }
        if (c.mode == FocusMode::hard) {
            const QSet<QString> apps = c.inSessionList ? QSet<QString> {kTelegram} : QSet<QString> {kDiscord};
            ASSERT_TRUE(blocker().activateHard(apps, {}, 100, 60));
            const HardBlockSession session = *blocker().hardSession();
            if (c.hard == Hard::beforeStart)
                clock().setNow(session.startDate.addSecs(-1));
            if (c.hard == Hard::atEnd)
                clock().setNow(session.endDate);
        }
        clock().setNow(clock().now().addSecs(c.secondsLater));
        ASSERT_EQ(blocker().currentMode(), c.mode);
        EXPECT_EQ(blocker().isAppBlocked(kTelegram), c.appBlocked);
        EXPECT_EQ(blocker().isDomainBlocked(kReddit), c.siteBlocked);
        // Membership is exact; subdomains reach the blocker already folded by the tracker.
        EXPECT_FALSE(blocker().isDomainBlocked(QStringLiteral("old.reddit.com")));
        EXPECT_FALSE(blocker().isAppBlocked(QStringLiteral("org.example.Other")));
    }
}

TEST_F(BlockingDecisionsTest, ABlockedAppRaisesTheShieldWithTodaysFigures)
{
    configure(150);
    blocker().activateSoft();
    const RunningApplication telegram
        = platform().workspace.makeApplication(kTelegram, QStringLiteral("Telegram Desktop"));
    platform().workspace.launch(telegram);
    platform().workspace.activate(telegram);
    EXPECT_EQ(blocker().blockedAttempts(), 2);
    runPosted();

    // One shield for both events; the second request was dropped but counted.
    ASSERT_EQ(windows->count(), 1);
    const ShieldContent &content = windows->made().first()->content;
    EXPECT_EQ(content.appName, QStringLiteral("Telegram"));
    EXPECT_EQ(content.mode, FocusMode::soft);
    EXPECT_EQ(content.unlockCost, 200);
    EXPECT_EQ(content.unlockMinutes, 15);
    EXPECT_EQ(content.openCount, 0);
    EXPECT_EQ(content.tokenBalance, 150);
    EXPECT_FALSE(content.isBalanceSyncing);
    EXPECT_FALSE(content.isWebBlock);
    EXPECT_TRUE(content.remainingFormatted.isEmpty());

    // Too poor: the unlock is refused, the app stays blocked, and once the shield has faded a new one
    // covers the app still in front.
    windows->pressUnlock();
    EXPECT_EQ(blocker().tokenBalance(), 150);
    EXPECT_TRUE(blocker().isAppBlocked(kTelegram));
    advance(ShieldWindowManager::fadeOutDuration);
    EXPECT_EQ(windows->count(), 2);
    EXPECT_EQ(blocker().blockedAttempts(), 3);

    // An app without an id, or one not blocked, raises nothing.
    advance(1s);
    platform().workspace.activate(platform().workspace.makeApplication(QString(), QStringLiteral("Unknown")));
    platform().workspace.activate(platform().workspace.makeApplication(kDiscord));
    EXPECT_EQ(blocker().blockedAttempts(), 3);
}

TEST_F(BlockingDecisionsTest, TheShieldStaysWhileTheBlockedAppIsInFront)
{
    configure();
    blocker().activateSoft();
    const RunningApplication telegram = platform().workspace.makeApplication(kTelegram);
    platform().workspace.activate(telegram);
    runPosted();
    advance(1s);
    EXPECT_TRUE(shield().hasStayCondition());

    // Another app in front: the shield goes at the next check.
    platform().workspace.setFrontmost(platform().workspace.makeApplication(kDiscord));
    advance(1s);
    EXPECT_FALSE(shield().hasStayCondition());
    advance(ShieldWindowManager::fadeOutDuration);
    EXPECT_FALSE(shield().isShowing());

    // Bought while up: the unlock frees it, and the shield does not come back.
    platform().workspace.activate(telegram);
    runPosted();
    windows->pressUnlock();
    EXPECT_EQ(blocker().softUnlocks().count(kTelegram), 1);
    advance(2s);
    platform().workspace.activate(telegram);
    runPosted();
    EXPECT_EQ(windows->count(), 2);
}

TEST_F(BlockingDecisionsTest, TimeBehindTheShieldIsNotBookedToWhatItCovers)
{
    struct Case
    {
        const char *name;
        bool site;
    };
    const Case cases[] = {
        {"a blocked app", false},
        {"a blocked site", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startCaseOver();
        blocker().activateSoft();
        ScreenTimeTracker *tracker = ScreenTimeTracker::shared();
        const QString key = c.site ? QStringLiteral("web:") + kReddit : kTelegram;
        const QString front = c.site ? kChrome : kTelegram;
        const auto booked
            = [tracker](const QString &entry) { return tracker->todayEntries().value(entry).totalSeconds; };
        if (c.site)
            openInChrome(QStringLiteral("https://reddit.com/"));
        else
            platform().workspace.activate(platform().workspace.makeApplication(kTelegram, QStringLiteral("Telegram")));
        runPosted();
        ASSERT_TRUE(shield().isShowing());

        // Two minutes in front of the shield: the app (or the browser and the site) gains nothing.
        advance(2min);
        EXPECT_LT(booked(key), 1.0);
        EXPECT_LT(booked(front), 1.0);

        // Bought: the shield goes, the app is still in front, and its time counts again from then.
        windows->pressUnlock();
        advance(ShieldWindowManager::fadeOutDuration);
        ASSERT_FALSE(shield().isShowing());
        advance(20s);
        EXPECT_NEAR(booked(front), 20.0, 5.0);
        if (c.site) {
            EXPECT_NEAR(booked(key), 20.0, 5.0);
        }
    }
}

TEST_F(BlockingDecisionsTest, AQuitAppIsLeftAloneOnlyWhileItIsStillQuitting)
{
    struct Case
    {
        const char *name;
        bool exits;
        bool launchesAgain;
        std::chrono::seconds later;
        bool shielded;
    };
    const Case cases[] = {
        {"gone: a new launch a second later is shielded at once", true, true, 1s, true},
        {"still quitting: its own window raises nothing", false, false, 20s, false},
        {"still quitting: a new process of the app is shielded", false, true, 1s, true},
        {"still running after 30 s: shielded again", false, false, 31s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startCaseOver();
        // Nothing of the rows before is in front.
        platform().workspace.setFrontmost(std::nullopt);
        blocker().activateSoft();
        const RunningApplication telegram = platform().workspace.makeApplication(kTelegram);
        platform().workspace.launch(telegram);
        runPosted();
        windows->pressDismiss();
        ASSERT_FALSE(platform().workspace.terminated().isEmpty());
        EXPECT_EQ(platform().workspace.terminated().last().processId, telegram.processId);
        if (c.exits)
            platform().workspace.quit(telegram.processId);
        advance(ShieldWindowManager::fadeOutDuration);
        advance(c.later - ShieldWindowManager::fadeOutDuration);

        if (c.launchesAgain) {
            const RunningApplication again = platform().workspace.makeApplication(kTelegram);
            platform().workspace.launch(again);
        } else {
            platform().workspace.activate(telegram);
        }
        runPosted();
        EXPECT_EQ(windows->count(), c.shielded ? 2 : 1);
        EXPECT_EQ(blocker().blockedAttempts(), c.shielded ? 2 : 1);
        platform().workspace.quit(telegram.processId);
    }
}

TEST_F(BlockingDecisionsTest, QuitReachesOnlyTheProcessTheShieldWasFor)
{
    struct Case
    {
        const char *name;
        bool exited;
        bool idReused;
        bool terminated;
    };
    const Case cases[] = {
        {"the same process is asked to quit", false, false, true},
        {"a process gone meanwhile is not signalled", true, false, false},
        {"an id now held by another app is left alone", true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startCaseOver();
        blocker().activateSoft();
        const RunningApplication telegram = platform().workspace.makeApplication(kTelegram);
        platform().workspace.activate(telegram);
        runPosted();
        const qsizetype before = platform().workspace.terminated().size();
        if (c.exited)
            platform().workspace.quit(telegram.processId);
        if (c.idReused)
            platform().workspace.addRunning(platform().workspace.makeApplication(kDiscord, {}, telegram.processId));
        windows->pressDismiss();
        EXPECT_EQ(platform().workspace.terminated().size() - before, c.terminated ? 1 : 0);
        // The grace covers the quitting process while it runs; an app already gone leaves none.
        advance(1s);
        platform().workspace.activate(c.exited ? platform().workspace.makeApplication(kTelegram) : telegram);
        EXPECT_EQ(blocker().blockedAttempts(), c.exited ? 2 : 1);
    }
}

TEST_F(BlockingDecisionsTest, ABlockedSiteRaisesTheShieldAndItsFooterClosesTheTab)
{
    configure();
    blocker().activateSoft();
    const RunningApplication chrome = openInChrome(QStringLiteral("https://www.reddit.com/r/all"));
    EXPECT_EQ(blocker().blockedAttempts(), 1);
    runPosted();
    ASSERT_EQ(windows->count(), 1);
    const ShieldContent &content = windows->made().first()->content;
    EXPECT_EQ(content.appName, kReddit);
    EXPECT_TRUE(content.isWebBlock);
    EXPECT_FALSE(content.appIcon.isNull());

    // Still there at the check; the footer closes the tab (by keystroke, the browser being in front).
    advance(1s);
    EXPECT_TRUE(shield().hasStayCondition());
    windows->pressDismiss();
    EXPECT_EQ(platform().keystrokes.closeTabsSent(), QList<ProcessId>({chrome.processId}));
}

TEST_F(BlockingDecisionsTest, AnExpiredSiteUnlockBringsTheShieldBackOnlyOverThatSite)
{
    struct Case
    {
        const char *name;
        QString addressAtExpiry;
        bool shieldBack;
    };
    const Case cases[] = {
        {"the unlocked site still in front: its shield comes back", QStringLiteral("https://reddit.com/r/all"), true},
        {"another site in front: nothing", QStringLiteral("https://example.org/"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startCaseOver();
        blocker().activateSoft();
        openInChrome(QStringLiteral("https://reddit.com/"));
        runPosted();
        ASSERT_EQ(windows->count(), 1);
        windows->pressUnlock();
        advance(ShieldWindowManager::fadeOutDuration);
        EXPECT_FALSE(shield().isShowing()) << "bought: the site is free";

        platform().browserScripting.setActiveTabUrl(kChrome, c.addressAtExpiry);
        advance(15min);
        runPosted();
        EXPECT_TRUE(blocker().softUnlocks().isEmpty());
        EXPECT_EQ(windows->count(), c.shieldBack ? 2 : 1);
        if (c.shieldBack) {
            EXPECT_EQ(windows->made().last()->content.appName, kReddit);
        }
    }
}

TEST_F(BlockingDecisionsTest, HardModeClosesTheTabOnlyWhileTheShieldAndTheSiteRemain)
{
    enum class Meanwhile { nothing, otherSite, sameSiteJustRead, leftTheBrowser };
    struct Case
    {
        const char *name;
        Meanwhile meanwhile;
        bool closed;
    };
    const Case cases[] = {
        {"shield up and the same site: the tab closes", Meanwhile::nothing, true},
        {"the user moved to another site: nothing closes", Meanwhile::otherSite, false},
        {"another site read just before, the shield still up: nothing closes", Meanwhile::sameSiteJustRead, false},
        {"the user left the browser, the shield went: nothing closes", Meanwhile::leftTheBrowser, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startCaseOver();
        ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 100, 60));
        const RunningApplication chrome = openInChrome(QStringLiteral("https://reddit.com/"));
        runPosted();
        ASSERT_EQ(windows->count(), 1);
        EXPECT_EQ(windows->made().first()->content.mode, FocusMode::hard);
        EXPECT_FALSE(windows->made().first()->content.remainingFormatted.isEmpty());
        EXPECT_EQ(windows->made().first()->content.unlockCost, 0);

        if (c.meanwhile == Meanwhile::otherSite) {
            // The tracker has read the new site; the shield's next check has not come yet.
            platform().browserScripting.setActiveTabUrl(kChrome, QStringLiteral("https://example.org/"));
            advance(500ms);
            ScreenTimeTracker::shared()->pollBrowserTab();
        }
        if (c.meanwhile == Meanwhile::leftTheBrowser) {
            // The site's shield stays only while its browser is in front: it goes at the next check.
            platform().workspace.setFrontmost(
                platform().workspace.makeApplication(QStringLiteral("org.example.Editor")));
            advance(1s);
            EXPECT_FALSE(shield().hasStayCondition());
            advance(ShieldWindowManager::fadeOutDuration);
            EXPECT_FALSE(shield().isShowing()) << "and no other shield takes its place";
        }
        const qsizetype before = platform().keystrokes.closeTabsSent().size();
        // Nothing before the 3 seconds are up, then the one decision.
        advance(2s);
        EXPECT_EQ(platform().keystrokes.closeTabsSent().size(), before);
        if (c.meanwhile == Meanwhile::sameSiteJustRead) {
            // The shield's last check (at 2 s) still found reddit; the tracker reads another site after it.
            advance(500ms);
            platform().browserScripting.setActiveTabUrl(kChrome, QStringLiteral("https://example.org/"));
            ScreenTimeTracker::shared()->pollBrowserTab();
            EXPECT_TRUE(shield().hasStayCondition());
            advance(500ms);
        } else {
            advance(1s);
        }
        EXPECT_EQ(platform().keystrokes.closeTabsSent().size() - before, c.closed ? 1 : 0);
        if (c.closed) {
            EXPECT_EQ(platform().keystrokes.closeTabsSent().last(), chrome.processId);
        }
    }
}

TEST_F(BlockingDecisionsTest, ASecondBlockedAppGetsItsShieldOnceTheFirstHasGone)
{
    configure();
    ASSERT_TRUE(blocker().activateHard({kTelegram, kDiscord}, {}, 100, 60));
    platform().workspace.activate(platform().workspace.makeApplication(kTelegram, QStringLiteral("Telegram")));
    runPosted();
    ASSERT_EQ(windows->count(), 1);

    // Straight on to the other blocked app while the first shield is up: that request is dropped.
    platform().workspace.activate(platform().workspace.makeApplication(kDiscord, QStringLiteral("Discord")));
    runPosted();
    EXPECT_EQ(windows->count(), 1);
    EXPECT_EQ(blocker().blockedAttempts(), 2);

    // The first shield goes at its next check; once it has faded, the app in front gets its own.
    advance(1s + ShieldWindowManager::fadeOutDuration);
    runPosted();
    ASSERT_EQ(windows->count(), 2);
    EXPECT_EQ(windows->made().last()->content.appName, QStringLiteral("Discord"));
    EXPECT_TRUE(shield().isShowing());

    // Leaving for an app that is not blocked: nothing more.
    platform().workspace.activate(platform().workspace.makeApplication(QStringLiteral("org.gnome.TextEditor")));
    advance(1s + ShieldWindowManager::fadeOutDuration);
    runPosted();
    EXPECT_EQ(windows->count(), 2);
    EXPECT_FALSE(shield().isShowing());
}

TEST_F(BlockingDecisionsTest, ASecondBlockedSiteGetsItsShieldAndOnlyItsOwnTabCloses)
{
    configure();
    SoftBlockConfig config = blocker().softConfig();
    config.blockedDomains.insert(QStringLiteral("twitter.com"));
    blocker().setSoftConfig(config);
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 100, 60));
    openInChrome(QStringLiteral("https://reddit.com/"));
    runPosted();
    ASSERT_EQ(windows->count(), 1);

    // Ctrl+Tab to another blocked site half a second later: read at once, its request dropped.
    advance(500ms);
    platform().browserScripting.setActiveTabUrl(kChrome, QStringLiteral("https://twitter.com/home"));
    ScreenTimeTracker::shared()->pollBrowserTab();
    EXPECT_EQ(windows->count(), 1);

    advance(500ms + ShieldWindowManager::fadeOutDuration);
    runPosted();
    ASSERT_EQ(windows->count(), 2);
    EXPECT_EQ(windows->made().last()->content.appName, QStringLiteral("twitter.com"));

    // Three seconds after reddit's shield its tab is not closed: another site is in front now, under
    // a shield of its own. Twitter's tab closes three seconds after its first request.
    advance(1750ms);
    EXPECT_TRUE(platform().keystrokes.closeTabsSent().isEmpty());
    advance(500ms);
    EXPECT_EQ(platform().keystrokes.closeTabsSent().size(), 1);
}

TEST_F(BlockingDecisionsTest, TheFirstShieldAfterMidnightShowsTheBasePrice)
{
    configure();
    blocker().activateSoft();
    ASSERT_TRUE(blocker().softUnlock(QStringLiteral("web:example.org")));
    ASSERT_TRUE(blocker().softUnlock(QStringLiteral("web:example.net")));
    ASSERT_EQ(blocker().softConfig().nextOpenCost(), 800);

    clock().setNow(QDateTime(clock().now().date().addDays(1), QTime(0, 5)));
    platform().workspace.activate(platform().workspace.makeApplication(kTelegram));
    runPosted();
    ASSERT_EQ(windows->count(), 1);
    EXPECT_EQ(windows->made().first()->content.unlockCost, 200);
    EXPECT_EQ(windows->made().first()->content.openCount, 0);
}

TEST_F(BlockingDecisionsTest, InstalledAppsAreSortedByNameAndKeepDuplicates)
{
    const auto app = [](const char *id, const char *name, const char *path) {
        return InstalledApplication {QString::fromUtf8(id), QString::fromUtf8(name), QIcon(), QString::fromUtf8(path)};
    };
    platform().workspace.setInstalledApplications({
        app("org.zed.Zed", "zed", "/usr/share/applications/zed.desktop"),
        app("ru.keepcoder.Telegram", "Telegram", "/usr/share/applications/telegram.desktop"),
        app("org.gnome.Files", "Files", "/usr/share/applications/files.desktop"),
        app("ru.keepcoder.Telegram", "Telegram", "/home/u/.local/share/applications/telegram.desktop"),
        app("org.example.Eclair",
            "\xc3\x89"
            "clair",
            "/usr/share/applications/eclair.desktop"),
        app("org.example.Alpha", "alpha", "/usr/share/applications/alpha.desktop"),
    });
    QStringList order;
    for (const InstalledApplication &installed : AppBlocker::installedApps())
        order << installed.name + u'@' + installed.path.section(u'/', 1, 1);
    // Code-point order puts "é" after every ASCII letter, whatever the locale would say.
    EXPECT_EQ(
        order,
        QStringList({QStringLiteral("alpha@usr"), QStringLiteral("Files@usr"), QStringLiteral("Telegram@usr"),
                     QStringLiteral("Telegram@home"), QStringLiteral("zed@usr"), QStringLiteral("\u00c9clair@usr")}));
}

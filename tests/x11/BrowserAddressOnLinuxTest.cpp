// The engine on the real Linux layer with real browsers: their address read from the accessibility bus
// (a session and accessibility bus of the case's own), the permission rows, and the usage tracker.
// These wait for real browsers, bounded to some seconds each.
#include <chrono>
#include <functional>
#include <memory>

#include <xcb/xtest.h>

#include "A11yTestSession.h"
#include "LocalPageServer.h"
#include "PollUntil.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/BrowserURLReader.h"
#include "TamsoMac/Core/PermissionsManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "TestBrowser.h"
#include "X11Fixture.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/linux/LinuxBrowserScripting.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/X11Input.h"

using namespace std::chrono_literals;
using Status = PermissionsManager::AutomationStatus;

namespace {

QString bundleIdOf(TestBrowser::Kind kind)
{
    return kind == TestBrowser::Kind::Chromium ? QStringLiteral("org.chromium.Chromium")
                                               : QStringLiteral("org.mozilla.firefox");
}

class BrowserOnLinux : public X11Test
{
protected:
    void SetUp() override
    {
        X11Test::SetUp();
        if (HasFatalFailure())
            return;
        m_session = std::make_unique<A11yTestSession>();
        ASSERT_TRUE(m_session->isValid()) << m_session->error().toStdString();
        ASSERT_TRUE(m_server.isListening());
        // The browsers as Debian installs them, for the permission rows.
        writeDesktopEntry(QStringLiteral("chromium"),
                          QStringLiteral("[Desktop Entry]\nType=Application\nName=Chromium\n"
                                         "Exec=chromium %U\nStartupWMClass=chromium\n"));
        writeDesktopEntry(QStringLiteral("firefox-esr"),
                          QStringLiteral("[Desktop Entry]\nType=Application\nName=Firefox ESR\n"
                                         "Exec=/usr/lib/firefox-esr/firefox-esr %u\nStartupWMClass=firefox-esr\n"));
    }

    void TearDown() override
    {
        // The models go before the services they listen to, the services before the browsers.
        resetSharedInstancesForTesting();
        Platform::uninstall();
        m_desktop.reset();
        m_browser.reset();
        m_session.reset();
        X11Test::TearDown();
    }

    void installDesktop()
    {
        m_desktop = std::make_unique<LinuxPlatform>(m_session->bus());
        Platform::install(m_desktop->services());
    }

    TestBrowser &startBrowser(TestBrowser::Kind kind, const QUrl &url, QStringList arguments = {})
    {
        m_browser = std::make_unique<TestBrowser>(kind, m_session->environment(), std::move(arguments));
        EXPECT_TRUE(m_browser->start(url));
        return *m_browser;
    }

    // Brings the browser's window to the front and waits until the workspace sees it there.
    bool bringBrowserToFront(const QString &bundleId)
    {
        xcb_window_t window = XCB_WINDOW_NONE;
        if (!pollUntil(
                [&] {
                    const QList<xcb_window_t> windows = m_desktop->workspace().windowsOf(m_browser->processId());
                    window = windows.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : windows.constLast();
                    return window != XCB_WINDOW_NONE;
                },
                20s))
            return false;
        X11WindowActions::activate(x(), window);
        return pollUntil(
            [&] {
                const auto front = Platform::workspace().frontmostApplication();
                return front && front->bundleId == bundleId;
            },
            5s);
    }

    // Keys were pressed just now, so the tracker does not count the user as away.
    void pressAKey()
    {
        const uint8_t shift = X11Input::keycodeFor(x(), 0xffe1);
        xcb_test_fake_input(x()->connection(), XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, x()->root(), 0, 0, 0);
        xcb_test_fake_input(x()->connection(), XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, x()->root(), 0, 0, 0);
        x()->flush();
    }

    std::unique_ptr<A11yTestSession> m_session;
    LocalPageServer m_server;
    std::unique_ptr<TestBrowser> m_browser;
    std::unique_ptr<LinuxPlatform> m_desktop;
};

class BrowserPermissionOnLinux : public BrowserOnLinux, public ::testing::WithParamInterface<TestBrowser::Kind>
{
};

std::string kindName(const ::testing::TestParamInfo<TestBrowser::Kind> &info)
{
    return TestBrowser::name(info.param).toStdString();
}

} // namespace

// Accessibility is off, as on most desktops: the title names the site, the row waits for the user.
// The request switches it on: Firefox publishes at once, Chromium after its next start, and from then
// on the address counts, not the title.
TEST_P(BrowserPermissionOnLinux, TheRequestTurnsTheTitleGuessIntoTheAddress)
{
    const TestBrowser::Kind kind = GetParam();
    if (!TestBrowser::isInstalled(kind))
        GTEST_SKIP() << TestBrowser::name(kind).toStdString() << " is not installed";
    const QString id = bundleIdOf(kind);
    m_server.setPage(QStringLiteral("/feed.html"), QStringLiteral("Reddit feed"), QStringLiteral("<p>Posts</p>"));
    const QUrl page = m_server.url(QStringLiteral("/feed.html"));
    TestBrowser &browser = startBrowser(kind, page);
    installDesktop();
    ASSERT_TRUE(bringBrowserToFront(id));

    BrowserURLReader reader;
    EXPECT_EQ(reader.activeTabURL(id), std::nullopt) << "nothing is published while accessibility is off";
    ASSERT_TRUE(pollUntil(
        [] {
            return BrowserTracker::getActiveWindowTitle().value_or(QString()).startsWith(QLatin1String("Reddit feed"));
        },
        10s));
    EXPECT_EQ(BrowserTracker::extractSite(*BrowserTracker::getActiveWindowTitle(), id), QStringLiteral("reddit.com"))
        << "the title still names the site";

    PermissionsManager manager({id});
    ASSERT_EQ(manager.browsers().size(), 1);
    EXPECT_EQ(manager.browsers()[0].status, Status::notDetermined) << "the user was not asked yet";

    manager.requestAutomation(id);
    const auto granted = [&] {
        manager.refresh();
        return manager.browsers()[0].status == Status::granted;
    };
    if (kind == TestBrowser::Kind::Chromium) {
        ASSERT_TRUE(pollUntil(
            [&] {
                manager.refresh();
                return manager.browsers()[0].restartRequired;
            },
            5s))
            << "a running Chromium takes the switch up only when it starts";
        EXPECT_FALSE(manager.allGranted());
        browser.stop();
        ASSERT_TRUE(browser.start(page));
        ASSERT_TRUE(bringBrowserToFront(id));
    }
    ASSERT_TRUE(pollUntil(granted, 20s));
    EXPECT_FALSE(manager.browsers()[0].restartRequired);
    // Remembered (on the main thread, shortly after the question) for the next start.
    EXPECT_TRUE(pollUntil([] { return UserDefaults::standard()->boolValue(LinuxBrowserScripting::askedKey()); }, 15s));

    // The refused read's back-off runs out; from then on the address is read.
    std::optional<QUrl> address;
    ASSERT_TRUE(pollUntil(
        [&] {
            advance(BrowserURLReader::failureBackoff);
            address = reader.activeTabURL(id);
            return address == page;
        },
        20s, 500ms))
        << (address ? address->toString().toStdString() : "no address");

    // Switched off again in the desktop's settings, after the user said yes: denied.
    ASSERT_TRUE(m_session->setAccessibility(false));
    manager.refresh();
    EXPECT_EQ(manager.browsers()[0].status, Status::denied);
}

INSTANTIATE_TEST_SUITE_P(Browsers, BrowserPermissionOnLinux,
                         ::testing::Values(TestBrowser::Kind::Chromium, TestBrowser::Kind::Firefox), kindName);

// Chromium in front with a page that is www.youtube.com to it (its resolver maps every name to
// 127.0.0.1) under a title that names no site, so only the address can tell the site.
class YouTubeInChromium : public BrowserOnLinux
{
protected:
    static inline const QString kChromium = QStringLiteral("org.chromium.Chromium");

    void SetUp() override
    {
        BrowserOnLinux::SetUp();
        if (HasFatalFailure())
            return;
        if (!TestBrowser::isInstalled(TestBrowser::Kind::Chromium))
            GTEST_SKIP() << "Chromium is not installed";
        ASSERT_TRUE(m_session->setAccessibility(true));
        m_server.setPage(QStringLiteral("/watch"), QStringLiteral("Cats compilation"), QStringLiteral("<p>Video</p>"));
        startBrowser(TestBrowser::Kind::Chromium,
                     m_server.url(QStringLiteral("/watch"), QStringLiteral("www.youtube.com")),
                     {QStringLiteral("--host-resolver-rules=MAP * 127.0.0.1")});
        m_other = std::make_unique<TestWindowProcess>(
            QStringList {QStringLiteral("--class"), QStringLiteral("TamsoTestOther")});
        ASSERT_TRUE(m_other->start());
        ASSERT_TRUE(activate(*m_other));
        pressAKey();
        installDesktop();
    }

    void TearDown() override
    {
        BrowserOnLinux::TearDown();
        m_other.reset();
    }

    // The tracker sees Chromium come to the front and polls it, heartbeat after heartbeat, until the
    // condition holds (the first reads may find the page still loading and fall back to its title).
    bool bringChromiumForwardUntil(const std::function<bool()> &condition)
    {
        ScreenTimeTracker *tracker = ScreenTimeTracker::shared();
        if (!bringBrowserToFront(kChromium)
            || !pollUntil([&] { return tracker->activeSession() && tracker->activeSession()->bundleId == kChromium; },
                          15s))
            return false;
        return pollUntil(
            [&] {
                pressAKey();
                advance(ScreenTimeTracker::heartbeatInterval);
                return condition();
            },
            20s, 500ms);
    }

    std::unique_ptr<TestWindowProcess> m_other;
};

TEST_F(YouTubeInChromium, TheTrackerBooksTheSiteOfTheAddress)
{
    ScreenTimeTracker *tracker = ScreenTimeTracker::shared();
    ASSERT_TRUE(bringChromiumForwardUntil([&] {
        return tracker->currentBrowserDomain() == QStringLiteral("youtube.com");
    })) << tracker->currentBrowserDomain().value_or(QStringLiteral("(none)")).toStdString();

    const auto seconds = [&](const QString &key) {
        const auto entry = tracker->todayEntries().constFind(key);
        return entry == tracker->todayEntries().cend() ? 0.0 : entry->totalSeconds;
    };
    const double browserBefore = seconds(kChromium);
    const double siteBefore = seconds(QStringLiteral("web:youtube.com"));
    const double socialBefore = tracker->totalSocialSecondsToday();
    for (int i = 0; i < 3; ++i) {
        pressAKey();
        advance(ScreenTimeTracker::heartbeatInterval);
    }
    EXPECT_NEAR(seconds(kChromium) - browserBefore, 15.0, 0.5);
    EXPECT_NEAR(seconds(QStringLiteral("web:youtube.com")) - siteBefore, 15.0, 0.5);
    EXPECT_NEAR(tracker->totalSocialSecondsToday() - socialBefore, 15.0, 0.5)
        << "youtube.com is tracked; the browser is not";
}

TEST_F(YouTubeInChromium, ABlockedSiteRaisesTheShield)
{
    ShieldOverlayWindow::install(ShieldWindowManager::shared());
    AppBlocker *blocker = AppBlocker::shared();
    SoftBlockConfig config = blocker->softConfig();
    config.blockedDomains = {QStringLiteral("youtube.com")};
    blocker->setSoftConfig(config);
    blocker->setTokenBalance(1000);
    blocker->activateSoft();

    ShieldWindowManager *shield = ShieldWindowManager::shared();
    ASSERT_TRUE(bringChromiumForwardUntil([&] {
        scheduler().runPending();
        return shield->isShowing();
    }));
    EXPECT_EQ(blocker->blockedAttempts(), 1);
    EXPECT_TRUE(shield->hasStayCondition()) << "it stays while the tab shows the site";
}

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

#include "AppIds.h"
#include "TamsoMac/Core/PermissionsManager.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;

namespace {
const QString kBrave = QStringLiteral("com.brave.Browser");
using Status = PermissionsManager::AutomationStatus;
} // namespace

class PermissionsManagerTest : public TamsoTest
{
protected:
    void install(const QList<QPair<QString, QString>> &browsers)
    {
        QList<InstalledApplication> applications;
        for (const auto &[id, name] : browsers)
            applications.append(
                {id, name, {}, QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop")});
        platform().workspace.setInstalledApplications(applications);
    }

    static QStringList names(const PermissionsManager &manager)
    {
        QStringList out;
        for (const auto &browser : manager.browsers())
            out.append(browser.name);
        return out;
    }

    // The question to the desktop runs on a worker thread, then the answer comes to the main thread.
    static void waitForQueuedWork()
    {
        PermissionsManager::questionThreads()->waitForDone(5000);
        QCoreApplication::processEvents();
    }
};

TEST_F(PermissionsManagerTest, TheBrowsersWhoseAddressIsReadGetRows)
{
    const QStringList ids = PermissionsManager::scriptableBrowserIds();
    EXPECT_EQ(ids.size(), 12) << "Safari, nine of the Chromium family and two of the Firefox family";
    EXPECT_TRUE(ids.contains(kFirefox));
    EXPECT_FALSE(ids.contains(QStringLiteral("com.nickvision.browser"))) << "its address is never read";

    install({{kFirefox, QStringLiteral("Firefox ESR")},
             {kChrome, QStringLiteral("Google Chrome")},
             {QStringLiteral("org.gnome.Epiphany"), QStringLiteral("Web")}});
    platform().accessibility.setTrusted(true);
    platform().browserScripting.setPermission(kChrome, BrowserScripting::Permission::Granted);
    PermissionsManager manager;
    EXPECT_EQ(names(manager), (QStringList {QStringLiteral("Firefox ESR"), QStringLiteral("Google Chrome")}));
    EXPECT_FALSE(manager.allGranted()) << "Firefox is not granted yet";
    platform().browserScripting.setPermission(kFirefox, BrowserScripting::Permission::Granted);
    manager.refresh();
    EXPECT_TRUE(manager.allGranted());
}

// A desktop like Linux's: the consent is one switch that needs no browser running, and there is no
// settings page to send the user to.
TEST_F(PermissionsManagerTest, ASwitchThatNeedsNoBrowserIsAskedWithoutStartingOne)
{
    install({{kChrome, QStringLiteral("Chrome")}});
    platform().accessibility.setTrusted(true);
    platform().workspace.setSettingsPanesExist(false);
    FakeBrowserScripting &scripting = platform().browserScripting;
    scripting.setNeedsBrowserRunningToAsk(false);
    PermissionsManager manager({kChrome});
    const auto asked = [&] {
        return static_cast<int>(std::count(scripting.permissionQueries().begin(), scripting.permissionQueries().end(),
                                           QPair<QString, bool>(kChrome, true)));
    };

    scripting.setPermission(kChrome, BrowserScripting::Permission::RestartRequired);
    manager.refresh();
    EXPECT_EQ(manager.browsers()[0].status, Status::notDetermined);
    EXPECT_TRUE(manager.browsers()[0].restartRequired) << "the row asks for a restart";
    EXPECT_FALSE(manager.allGranted());

    // Switched off again after it was given: the grant button asks again, as there is no page to go to.
    scripting.setPermission(kChrome, BrowserScripting::Permission::Denied);
    manager.refresh();
    EXPECT_EQ(manager.browsers()[0].status, Status::denied);
    EXPECT_FALSE(manager.browsers()[0].restartRequired);
    scripting.setPermission(kChrome, BrowserScripting::Permission::Granted);
    manager.requestAutomation(kChrome);
    waitForQueuedWork();
    EXPECT_EQ(asked(), 1);
    EXPECT_TRUE(platform().workspace.openedApplications().isEmpty()) << "the browser is not started to be asked";
    EXPECT_EQ(manager.browsers()[0].status, Status::granted);
}

TEST_F(PermissionsManagerTest, PollingKeepsOneTimerAndStopsWithItsView)
{
    platform().accessibility.setTrusted(false);
    auto manager = std::make_unique<PermissionsManager>();
    int changes = 0;
    QObject::connect(manager.get(), &PermissionsManager::accessibilityGrantedChanged, manager.get(),
                     [&changes] { ++changes; });

    manager->startPolling();
    manager->startPolling();
    EXPECT_EQ(scheduler().pendingCount(), 1);
    platform().accessibility.setTrusted(true);
    advance(999ms);
    EXPECT_FALSE(manager->accessibilityGranted());
    advance(1ms);
    EXPECT_TRUE(manager->accessibilityGranted());
    EXPECT_EQ(changes, 1);

    manager->stopPolling();
    EXPECT_FALSE(manager->isPolling());
    EXPECT_EQ(scheduler().pendingCount(), 0);

    manager->startPolling();
    manager.reset();
    EXPECT_EQ(scheduler().pendingCount(), 0) << "a closed view leaves no timer behind";
    advance(5s);
}

TEST_F(PermissionsManagerTest, AccessibilityRequestPromptsThenOpensTheSettingsPage)
{
    PermissionsManager manager;
    manager.requestAccessibility();
    EXPECT_EQ(platform().accessibility.trustRequests(), 1);
    EXPECT_EQ(platform().workspace.openedPanes(),
              QList<Workspace::SettingsPane> {Workspace::SettingsPane::Accessibility});
}

TEST_F(PermissionsManagerTest, ScriptableBrowsersAreListedSortedAndFollowInstalls)
{
    install({{kSafari, QStringLiteral("Safari.app")}, {kChrome, QStringLiteral("google Chrome")}});
    platform().browserScripting.setPermission(kChrome, BrowserScripting::Permission::Granted);
    PermissionsManager manager({kChrome, kBrave, kSafari});
    EXPECT_EQ(names(manager), (QStringList {QStringLiteral("google Chrome"), QStringLiteral("Safari")}));
    EXPECT_EQ(manager.browsers()[0].status, Status::granted);
    EXPECT_EQ(manager.browsers()[1].status, Status::notDetermined);
    EXPECT_FALSE(manager.allGranted());

    manager.startPolling();
    install({{kSafari, QStringLiteral("Safari.app")}, {kBrave, QStringLiteral("Brave")}});
    platform().browserScripting.setPermission(kBrave, BrowserScripting::Permission::Denied);
    advance(1s);
    EXPECT_EQ(names(manager), (QStringList {QStringLiteral("Brave"), QStringLiteral("Safari")}));
    EXPECT_EQ(manager.browsers()[0].status, Status::denied) << "listed already with its real status";
    for (const auto &[id, asked] : platform().browserScripting.permissionQueries())
        EXPECT_FALSE(asked) << "refreshing never asks the user";
}

TEST_F(PermissionsManagerTest, BrowsersAreLookedUpAgainOnlyWhenTheInstalledSetChanges)
{
    install({{kChrome, QStringLiteral("Chrome")}});
    PermissionsManager manager({kChrome, kBrave});
    manager.startPolling();
    const int lookups = platform().workspace.installedLookups();
    platform().browserScripting.setPermission(kChrome, BrowserScripting::Permission::Granted);
    advance(10s);
    EXPECT_EQ(platform().workspace.installedLookups(), lookups) << "ten refreshes, no application looked up";
    EXPECT_EQ(manager.browsers()[0].status, Status::granted) << "while the statuses are still read every second";

    install({{kChrome, QStringLiteral("Chrome")}, {kBrave, QStringLiteral("Brave")}});
    advance(1s);
    EXPECT_EQ(names(manager), (QStringList {QStringLiteral("Brave"), QStringLiteral("Chrome")}));
    const int afterInstall = platform().workspace.installedLookups();
    advance(5s);
    EXPECT_EQ(platform().workspace.installedLookups(), afterInstall);
}

TEST_F(PermissionsManagerTest, AutomationRequestFollowsWhatTheBrowserIsDoing)
{
    install({{kChrome, QStringLiteral("Chrome")}, {kBrave, QStringLiteral("Brave")}});
    PermissionsManager manager({kChrome, kBrave, kSafari});

    platform().browserScripting.setPermission(kBrave, BrowserScripting::Permission::Denied);
    manager.requestAutomation(kBrave);
    EXPECT_EQ(platform().workspace.openedPanes(), QList<Workspace::SettingsPane> {Workspace::SettingsPane::Automation});
    EXPECT_TRUE(platform().workspace.openedApplications().isEmpty());

    manager.requestAutomation(kSafari);
    EXPECT_TRUE(platform().workspace.openedApplications().isEmpty()) << "not installed: nothing to ask";

    const auto asked = [this](const QString &id) {
        return platform().browserScripting.permissionQueries().contains(QPair<QString, bool>(id, true));
    };
    platform().workspace.addRunning(platform().workspace.makeApplication(kChrome));
    platform().browserScripting.setPermission(kChrome, BrowserScripting::Permission::Granted);
    manager.requestAutomation(kChrome);
    waitForQueuedWork();
    EXPECT_TRUE(asked(kChrome)) << "a running browser is asked at once";
    EXPECT_EQ(manager.browsers()[1].status, Status::granted) << "the answer shows after the question";

    platform().workspace.quit(platform().workspace.runningApplications().front().processId);
    platform().browserScripting.setPermission(kChrome, BrowserScripting::Permission::NotDetermined);
    platform().workspace.setOpenApplicationSucceeds(false);
    const int before = platform().browserScripting.permissionQueries().size();
    manager.requestAutomation(kChrome);
    ASSERT_EQ(platform().workspace.openedApplications().size(), 1);
    EXPECT_FALSE(platform().workspace.openedApplications()[0].activate) << "opened behind us";
    advance(1499ms);
    EXPECT_EQ(platform().browserScripting.permissionQueries().size(), before + 1) << "only the status check so far";
    advance(1ms);
    waitForQueuedWork();
    ASSERT_GT(platform().browserScripting.permissionQueries().size(), before + 1);
    EXPECT_EQ(platform().browserScripting.permissionQueries()[before + 1], (QPair<QString, bool>(kChrome, true)))
        << "asked 1.5 s after the opening, even a failed one";
}

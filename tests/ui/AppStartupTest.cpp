#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <functional>

#include <sys/stat.h>

#include "TamsoMac/App/MenuBarExtra.h"
#include "TamsoMac/App/TamsoAppDelegate.h"
#include "TamsoMac/App/TamsoMacApp.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"
#include "TamsoMac/Views/Onboarding/MacReadyPage.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Shell/MenuBarView.h"
#include "TestEnvironment.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

using namespace std::chrono_literals;

namespace {

// The bundle's font files this process has mapped: the type engines that draw with them hold them.
int mappedBundleFonts()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.contains(".bundle/Fonts/"))
            ++count;
    }
    return count;
}

} // namespace

class AppStartupTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        m_app.reset();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(widget))
                delete widget;
        }
        TamsoTest::TearDown();
    }

    // The application with its outside calls left out (they belong to other subsystems' tests), and
    // a terminate handler that counts instead of ending the test program.
    TamsoMacApp &launch(TamsoMacApp::StartupCalls calls = {})
    {
        m_app = std::make_unique<TamsoMacApp>(std::move(calls));
        m_app->appDelegate()->setTerminateHandler([this] { ++m_terminations; });
        m_app->launch();
        return *m_app;
    }

    // A hard session of an hour with its one-minute grace period, started now.
    void startHardSession()
    {
        AppBlocker::shared()->setTokenBalance(1000);
        ASSERT_TRUE(AppBlocker::shared()->activateHard({}, {}, 100, 60));
    }

    std::unique_ptr<TamsoMacApp> m_app;
    int m_terminations = 0;
};

TEST_F(AppStartupTest, StartsItsServicesInOrderAndTheTrackerOnlyWithTheScenes)
{
    QStringList order;
    const auto step = [&](const char *name) {
        return [&order, name] {
            order.append(QString::fromLatin1(name));
            EXPECT_TRUE(SharedInstances::exists<SocialSelection>()) << name;
            EXPECT_FALSE(SharedInstances::exists<ScreenTimeTracker>()) << name;
            EXPECT_FALSE(SharedInstances::exists<AppBlocker>()) << name;
        };
    };
    TamsoMacApp::StartupCalls calls;
    calls.configureAccount = step("configure the account");
    calls.touchOutbox = step("make the outbox");
    calls.registerFonts = step("register the fonts");
    calls.startUpdates = step("start the updates");
    m_app = std::make_unique<TamsoMacApp>(calls);

    EXPECT_EQ(order,
              QStringList({QStringLiteral("configure the account"), QStringLiteral("make the outbox"),
                           QStringLiteral("register the fonts"), QStringLiteral("start the updates")}));
    EXPECT_TRUE(m_app->appDelegate());
    EXPECT_FALSE(m_app->window()) << "no scene exists before the launch";
    EXPECT_FALSE(SharedInstances::exists<ScreenTimeTracker>());

    m_app->launch();
    EXPECT_TRUE(SharedInstances::exists<ScreenTimeTracker>());
    EXPECT_TRUE(SharedInstances::exists<AppBlocker>());
}

TEST_F(AppStartupTest, StartRemovesOnlyStaleLeftoversOfOurOwnWrites)
{
    const QString defaults = configHome() + QStringLiteral("/TamsoMac/");
    const QString usage = dataHome() + QStringLiteral("/TamsoMac/UsageData/");
    struct Case
    {
        const char *name;
        QString path;
        int secondsOld;
        bool folder;
        bool removed;
    };
    const Case cases[] = {
        {"a defaults write killed midway", defaults + QStringLiteral("defaults.json.aBcxYz"), 600, false, true},
        {"a day file write killed midway", usage + QStringLiteral("usage_2026-03-09.json.QwErTy"), 600, false, true},
        {"a write that may still be going on", defaults + QStringLiteral("defaults.json.fResHa"), 5, false, false},
        {"defaults kept aside after a bad read", defaults + QStringLiteral("defaults.json.corrupt-20260301-101010"),
         600, false, false},
        {"a day kept aside after a bad read", usage + QStringLiteral("usage_2026-03-09.json.corrupt-20260301-101010"),
         600, false, false},
        {"another file of the same shape", defaults + QStringLiteral("settings.json.aBcxYz"), 600, false, false},
        {"a usage-like name without a day", usage + QStringLiteral("usage_today.json.aBcxYz"), 600, false, false},
        {"a folder of that name", defaults + QStringLiteral("defaults.json.dIrAbc"), 600, true, false},
        {"a day file itself", usage + QStringLiteral("usage_2026-03-09.json"), 600, false, false},
        {"a hard-session status write killed midway", dataHome() + QStringLiteral("/tamso/hard_session.json.KqLmNo"),
         600, false, true},
        {"a cloud session write killed midway", dataHome() + QStringLiteral("/TamsoMac/cloud-session.json.PoIuYt"), 600,
         false, true},
        {"a linked avatar frame write killed midway",
         dataHome() + QStringLiteral("/TamsoMac/linked-avatar/idle-0.png.ZxCvBn"), 600, false, true},
        {"a linked avatar frame itself", dataHome() + QStringLiteral("/TamsoMac/linked-avatar/idle-0.png"), 600, false,
         false},
    };
    for (const Case &c : cases) {
        QDir().mkpath(QFileInfo(c.path).absolutePath());
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(c.path));
            continue;
        }
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[]");
        file.flush();
        ASSERT_TRUE(file.setFileTime(clock().now().addSecs(-c.secondsOld), QFileDevice::FileModificationTime));
    }

    m_app = std::make_unique<TamsoMacApp>(TamsoMacApp::StartupCalls {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed);
    }
}

TEST_F(AppStartupTest, StartMakesTheAppsOwnFilesPrivate)
{
    const QStringList files = {
        configHome() + QStringLiteral("/TamsoMac/defaults.json"),
        dataHome() + QStringLiteral("/TamsoMac/UsageData/usage_2026-03-09.json"),
        dataHome() + QStringLiteral("/TamsoMac/cloud-session.json"),
        dataHome() + QStringLiteral("/TamsoMac/linked-avatar/idle-0.png"),
        dataHome() + QStringLiteral("/tamso/hard_session.json"),
    };
    const auto mode = [](const QString &path) {
        struct stat info = {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    for (const QString &path : files) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        ::chmod(QFile::encodeName(path).constData(), 0644);
        for (QString folder = QFileInfo(path).absolutePath(); folder.size() > dataHome().size();) {
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            folder = QFileInfo(folder).absolutePath();
        }
    }

    m_app = std::make_unique<TamsoMacApp>(TamsoMacApp::StartupCalls {});
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(mode(path), 0600);
        EXPECT_EQ(mode(QFileInfo(path).absolutePath()), 0700);
    }
    EXPECT_EQ(mode(dataHome() + QStringLiteral("/TamsoMac")), 0700);
}

TEST_F(AppStartupTest, AnOrderlyEndWritesWhatWouldOtherwiseWait)
{
    launch();
    platform().workspace.activate(platform().workspace.makeApplication(QStringLiteral("ru.keepcoder.Telegram")));
    // Between heartbeats, and a setting changed in the same turn as the end.
    clock().advance(12s);
    UserDefaults::standard()->set(QStringLiteral("menuBarShowsMinutes"), false);

    TamsoMacApp::saveBeforeExit();
    const QList<AppUsageEntry> saved = UsageStore().load(ScreenTimeTracker::dateString(0));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_DOUBLE_EQ(saved.first().totalSeconds, 12.0);
    EXPECT_FALSE(UserDefaults(UserDefaults::standardFilePath()).boolValue(QStringLiteral("menuBarShowsMinutes"), true));
}

TEST_F(AppStartupTest, FirstLaunchShowsOnboardingAndTheTrayThenSwapsInTheMainWindow)
{
    TamsoMacApp &app = launch();
    TamsoWindowGroup *window = app.window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(960, 640));
    EXPECT_EQ(window->minimumSize(), QSize(800, 560));
    EXPECT_TRUE(qobject_cast<MacOnboardingView *>(window->content()));
    EXPECT_TRUE(app.menuBarExtra()->isInserted()) << "the tray item is on by default";
    EXPECT_EQ(app.menuBarExtra()->labelText(), QStringLiteral("0m"));

    // The swap comes from inside the onboarding view's own button, the ready page's last one.
    QPointer<QWidget> onboarding = window->content();
    auto *flow = qobject_cast<MacOnboardingView *>(onboarding.data());
    flow->chooseNewUser();
    flow->introFinished();
    flow->permissionsContinued();
    flow->pickerConfirmed();
    auto *ready = qobject_cast<MacReadyPage *>(flow->currentPage());
    ASSERT_TRUE(ready);
    QTest::mouseClick(ready->startButton(), Qt::LeftButton);
    EXPECT_EQ(app.window(), window) << "the same window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(qobject_cast<MainWindow *>(window->content()));
    EXPECT_TRUE(window->content()->isVisible());
    // The onboarding view outlives its button's click, out of sight, and goes on the next turn.
    ASSERT_TRUE(onboarding);
    EXPECT_FALSE(onboarding->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(onboarding);
}

TEST_F(AppStartupTest, TheTraySettingsApplyAtOnce)
{
    TamsoMacApp &app = launch();
    UserDefaults::standard()->set(MenuBarExtra::showMenuBarIconKey, false);
    EXPECT_FALSE(app.menuBarExtra()->isInserted());
    UserDefaults::standard()->set(MenuBarExtra::showMenuBarIconKey, true);
    EXPECT_TRUE(app.menuBarExtra()->isInserted());

    UserDefaults::standard()->set(QStringLiteral("menuBarShowsMinutes"), false);
    EXPECT_EQ(app.menuBarExtra()->labelText(), std::nullopt);
}

TEST_F(AppStartupTest, ClosingTheWindowHidesItAndOpenTamsoBringsItBack)
{
    SocialSelection::shared()->setOnboardingCompleted(true);
    TamsoMacApp &app = launch();
    QSignalSpy unseen(&app, &TamsoMacApp::runningWithoutTray);
    TamsoWindowGroup *window = app.window();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(m_terminations, 0) << "closing the window never quits";
    EXPECT_EQ(unseen.count(), 1) << "without a tray the application says once that it runs on";

    app.menuBarExtra()->showPanel();
    QPointer<MenuBarView> panel = app.menuBarExtra()->panel();
    ASSERT_TRUE(panel);
    QTest::mouseClick(panel->openButton(), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(!panel || !panel->isVisible()) << "the panel closes behind its button";

    window->close();
    EXPECT_EQ(unseen.count(), 1);
    app.menuBarExtra()->trayIcon()->contextMenu()->actions().at(0)->trigger();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AppStartupTest, AClosedWindowLetsGoOfWhatOnlyTheWindowDrawsWith)
{
    SocialSelection::shared()->setOnboardingCompleted(true);
    TamsoMacApp::StartupCalls calls;
    calls.registerFonts = [] { registerFonts(); };
    TamsoMacApp &app = launch(std::move(calls));
    TamsoWindowGroup *window = app.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QBackingStore *store = window->backingStore();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->size(), window->size());
    ASSERT_FALSE(Symbol::image(QStringLiteral("star.fill"), 24, Qt::white).isNull());
    ASSERT_GT(Symbol::keptImageBytes(), 0);
    const int fontsWhileOpen = mappedBundleFonts();
    ASSERT_GT(fontsWhileOpen, 1);

    window->close();
    scheduler().runPending();
    EXPECT_EQ(Symbol::keptImageBytes(), 0) << "the tinted symbols go with the window";
    // A font that a kept widget still holds laid out may stay; the type cache of the others goes.
    EXPECT_LT(mappedBundleFonts(), fontsWhileOpen) << "the type engines of the window's fonts go with it";
    EXPECT_LE(store->size().width() * store->size().height(), 1) << "the pixels drawn for the window go";

    app.openMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->size() == window->size(); }))
        << "shown again, it is drawn whole at its size";
    EXPECT_TRUE(qobject_cast<MainWindow *>(window->content())) << "what it shows stays";
}

TEST_F(AppStartupTest, EveryQuitPathPassesTheQuitGuard)
{
    struct Path
    {
        const char *name;
        std::function<void(TamsoMacApp &)> quit;
    };
    const Path paths[] = {
        {"the window's quit shortcut",
         [](TamsoMacApp &app) {
             for (QShortcut *shortcut : app.window()->findChildren<QShortcut *>()) {
                 if (shortcut->key() == QKeySequence(QKeySequence::Quit))
                     emit shortcut->activated();
             }
         }},
        {"the tray panel's quit",
         [](TamsoMacApp &app) {
             app.menuBarExtra()->showPanel();
             QAbstractButton *quit = app.menuBarExtra()->panel()->quitButton();
             // During a hard session the panel offers no quit; the guard is what is tested here.
             if (quit->isVisible())
                 QTest::mouseClick(quit, Qt::LeftButton);
             else
                 app.quit();
             app.menuBarExtra()->hidePanel();
         }},
        {"the tray menu's quit",
         [](TamsoMacApp &app) { app.menuBarExtra()->trayIcon()->contextMenu()->actions().at(1)->trigger(); }},
    };
    struct State
    {
        const char *name;
        bool session;
        std::chrono::milliseconds after;
        bool refused;
    };
    const State states[] = {
        {"no session: quits", false, 0ms, false},
        {"inside the grace period: quits", true, 10s, false},
        {"past the grace period: refused", true, 30min, true},
        {"past the planned end, not yet closed: quits", true, 61min, false},
    };
    for (const State &state : states) {
        for (const Path &path : paths) {
            SCOPED_TRACE(std::string(state.name) + " via " + path.name);
            TamsoMacApp &app = launch();
            if (state.session)
                startHardSession();
            clock().advance(state.after);
            QSignalSpy refusals(app.appDelegate(), &TamsoAppDelegate::quitRefused);
            m_terminations = 0;
            path.quit(app);
            EXPECT_EQ(m_terminations, state.refused ? 0 : 1);
            EXPECT_EQ(refusals.count(), state.refused ? 1 : 0);
            m_app.reset();
            resetSharedInstancesForTesting();
            QFile::remove(UserDefaults::standardFilePath());
        }
    }
}

TEST_F(AppStartupTest, LogoutIsRefusedOnlyWhereTheDesktopLetsTheAppObject)
{
    struct Case
    {
        const char *name;
        bool session;
        std::chrono::milliseconds after;
        bool mayObject;
        bool cancelled;
    };
    const Case cases[] = {
        {"no session: the logout goes on", false, 0ms, true, false},
        {"inside the grace period: the logout goes on", true, 10s, true, false},
        {"past the grace period: the logout is cancelled", true, 30min, true, true},
        {"past the end: the logout goes on", true, 61min, true, false},
        {"past the grace period on a desktop that allows no objection: it goes on", true, 30min, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TamsoMacApp &app = launch();
        if (c.session)
            startHardSession();
        clock().advance(c.after);
        EXPECT_EQ(app.appDelegate()->logoutRequested(c.mayObject), c.cancelled);
        m_app.reset();
        resetSharedInstancesForTesting();
        QFile::remove(UserDefaults::standardFilePath());
    }
}

TEST_F(AppStartupTest, RefusalShowsTheAlertAndTheAppRunsOnAfterGotIt)
{
    SocialSelection::shared()->setOnboardingCompleted(true);
    TamsoMacApp &app = launch();
    startHardSession();
    clock().advance(5min);
    app.window()->close();

    app.quit();
    EXPECT_FALSE(app.appDelegate()->refusalAlert()) << "the notice follows the answer, on a later turn";
    scheduler().runPending();
    QMessageBox *alert = app.appDelegate()->refusalAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(app.window()->isVisible()) << "the window comes to the front with the alert";
    EXPECT_EQ(alert->icon(), QMessageBox::Information);
    EXPECT_EQ(alert->text(), QStringLiteral("quit is locked during a hard session"));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("finish or surrender your hard session first — then you can quit tamso."));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().at(0)->text(), QStringLiteral("got it"));
    EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
    EXPECT_GE(platform().workspace.thisApplicationActivations(), 1);

    QTest::mouseClick(alert->buttons().at(0), Qt::LeftButton);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(m_terminations, 0);
    EXPECT_TRUE(app.window()->isVisible());
}

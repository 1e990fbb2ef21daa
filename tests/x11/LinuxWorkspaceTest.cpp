#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>

#include <chrono>
#include <csignal>
#include <functional>
#include <unistd.h>
#include <vector>

#include "X11Fixture.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/ProcessTerminator.h"

using namespace std::chrono_literals;

namespace {

const QString kChatEntry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Telegram Desktop\n"
                                          "Exec=telegram-desktop -- %u\nIcon=telegram\nStartupWMClass=TamsoTestChat\n");
const QString kBrowserEntry
    = QStringLiteral("[Desktop Entry]\nType=Application\nName=Firefox ESR\n"
                     "Exec=/usr/lib/firefox-esr/firefox-esr %u\nStartupWMClass=TamsoTestBrowser\n");

class LinuxWorkspaceTest : public X11Test
{
protected:
    void SetUp() override
    {
        X11Test::SetUp();
        writeDesktopEntry(QStringLiteral("org.telegram.desktop"), kChatEntry);
        writeDesktopEntry(QStringLiteral("firefox-esr"), kBrowserEntry);
    }
    void TearDown() override
    {
        m_workspace.reset();
        m_index.reset();
        X11Test::TearDown();
    }

    LinuxWorkspace &workspace()
    {
        if (!m_workspace) {
            m_index = std::make_unique<DesktopEntryIndex>();
            m_workspace = std::make_unique<LinuxWorkspace>(x(), m_index.get());
        }
        return *m_workspace;
    }

    static TestWindowProcess chatWindow()
    {
        return TestWindowProcess({QStringLiteral("--class"), QStringLiteral("TamsoTestChat")});
    }
    static TestWindowProcess browserWindow()
    {
        return TestWindowProcess({QStringLiteral("--class"), QStringLiteral("TamsoTestBrowser")});
    }

private:
    std::unique_ptr<DesktopEntryIndex> m_index;
    std::unique_ptr<LinuxWorkspace> m_workspace;
};

} // namespace

TEST_F(LinuxWorkspaceTest, ActivationsArriveInOrderWithTheirAppsAndSkipNoneAndRepeats)
{
    TestWindowProcess chat = chatWindow();
    TestWindowProcess browser = browserWindow();
    ASSERT_TRUE(chat.start());
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(activate(browser));

    struct Seen
    {
        RunningApplication app;
        qint64 afterMs;
    };
    QList<Seen> seen;
    QElapsedTimer sinceRequest;
    QObject::connect(&workspace(), &Workspace::applicationActivated, &workspace(), [&](const RunningApplication &app) {
        seen.append({app, sinceRequest.elapsed()});
    });

    sinceRequest.start();
    X11WindowActions::activate(x(), chat.window());
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    sinceRequest.restart();
    X11WindowActions::activate(x(), browser.window());
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));

    EXPECT_EQ(seen[0].app.bundleId, QStringLiteral("ru.keepcoder.Telegram"));
    EXPECT_EQ(seen[0].app.localizedName, QStringLiteral("Telegram Desktop"));
    EXPECT_EQ(seen[0].app.processId, chat.pid());
    EXPECT_EQ(seen[1].app.bundleId, QStringLiteral("org.mozilla.firefox"));
    EXPECT_EQ(seen[1].app.localizedName, QStringLiteral("Firefox ESR"));
    EXPECT_EQ(seen[1].app.processId, browser.pid());
    for (const Seen &s : std::as_const(seen))
        EXPECT_LT(s.afterMs, 100) << s.app.bundleId.toStdString();
    EXPECT_EQ(workspace().frontmostApplication(), seen[1].app);

    // A window manager's transient "none" and a repeated value reach nobody.
    const xcb_atom_t active = x()->atom("_NET_ACTIVE_WINDOW");
    for (const xcb_window_t value : {xcb_window_t(XCB_WINDOW_NONE), browser.window()}) {
        xcb_change_property(x()->connection(), XCB_PROP_MODE_REPLACE, x()->root(), active, XCB_ATOM_WINDOW, 32, 1,
                            &value);
    }
    x()->flush();
    waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(LinuxWorkspaceTest, AProcessShowingItsFirstWindowIsLaunchedAndRunsOnce)
{
    TestWindowProcess before = browserWindow();
    ASSERT_TRUE(before.start());
    QList<RunningApplication> launched;
    QObject::connect(&workspace(), &Workspace::applicationLaunched, &workspace(),
                     [&](const RunningApplication &app) { launched << app; });

    TestWindowProcess chat = chatWindow();
    ASSERT_TRUE(chat.start());
    ASSERT_TRUE(waitUntil([&] { return !launched.isEmpty(); }));
    waitUntil([] { return false; }, 200ms);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0].bundleId, QStringLiteral("ru.keepcoder.Telegram"));
    EXPECT_EQ(launched[0].processId, chat.pid());

    int chats = 0;
    int browsers = 0;
    for (const RunningApplication &app : workspace().runningApplications()) {
        chats += app.processId == chat.pid() ? 1 : 0;
        browsers += app.processId == before.pid() ? 1 : 0;
    }
    EXPECT_EQ(chats, 1);
    EXPECT_EQ(browsers, 1);
}

TEST_F(LinuxWorkspaceTest, HideIconifiesEveryWindowOfTheApp)
{
    TestWindowProcess first = chatWindow();
    TestWindowProcess second = chatWindow();
    TestWindowProcess other = browserWindow();
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(other.start());

    RunningApplication chat;
    chat.bundleId = QStringLiteral("ru.keepcoder.Telegram");
    chat.processId = first.pid();
    EXPECT_TRUE(workspace().hide(chat));
    EXPECT_TRUE(waitUntil(
        [&] { return X11Window(x(), first.window()).isIconic() && X11Window(x(), second.window()).isIconic(); }));
    EXPECT_FALSE(X11Window(x(), other.window()).isIconic());
}

TEST_F(LinuxWorkspaceTest, TerminateEndsTheAppAndRefusesAProcessIdOfAnotherProgram)
{
    TestWindowProcess chat(
        {QStringLiteral("--class"), QStringLiteral("TamsoTestChat"), QStringLiteral("--ignore-close")});
    ASSERT_TRUE(chat.start());
    const std::optional<RunningApplication> app = [&]() -> std::optional<RunningApplication> {
        for (const RunningApplication &running : workspace().runningApplications()) {
            if (running.processId == chat.pid())
                return running;
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(app.has_value());

    // The id now belongs to another program.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    RunningApplication reused = *app;
    reused.processId = other.processId();
    EXPECT_FALSE(workspace().terminate(reused));

    // The close request first; the application refuses it, so SIGTERM follows the grace period.
    EXPECT_TRUE(workspace().terminate(*app));
    EXPECT_TRUE(chat.waitForLine(QStringLiteral("close")));
    EXPECT_TRUE(chat.isRunning());
    advance(ProcessTerminator::defaultGrace);
    EXPECT_TRUE(chat.waitForExit());
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();

    RunningApplication gone = *app;
    EXPECT_FALSE(workspace().terminate(gone));
}

TEST_F(LinuxWorkspaceTest, EachAppOfAProgramShowingWindowsOfSeveralAppsCanEndIt)
{
    writeDesktopEntry(QStringLiteral("tamso-test-writer"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Writer\nExec=soffice --writer\n"
                                     "StartupWMClass=TamsoTestWriter\n"));
    writeDesktopEntry(QStringLiteral("tamso-test-calc"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Calc\nExec=soffice --calc\n"
                                     "StartupWMClass=TamsoTestCalc\n"));
    // One program, one window for each of two applications, as an office suite shows its documents.
    TestWindowProcess suite({QStringLiteral("--class"), QStringLiteral("TamsoTestWriter"),
                             QStringLiteral("--second-class"), QStringLiteral("TamsoTestCalc"),
                             QStringLiteral("--ignore-close")});
    ASSERT_TRUE(suite.start());
    ASSERT_EQ(workspace().windowsOf(suite.pid()).size(), 2);

    struct Case
    {
        const char *name;
        QString bundleId;
        bool ends;
    };
    const Case cases[] = {
        {"the first application's id ends it", QStringLiteral("tamso-test-writer"), true},
        {"the second application's id ends it", QStringLiteral("tamso-test-calc"), true},
        {"an application it shows no window of does not", QStringLiteral("org.mozilla.firefox"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunningApplication app;
        app.bundleId = c.bundleId;
        app.processId = suite.pid();
        EXPECT_EQ(workspace().terminate(app), c.ends);
    }
    advance(ProcessTerminator::defaultGrace);
    EXPECT_TRUE(suite.waitForExit());
}

TEST_F(LinuxWorkspaceTest, AWindowIdANewProgramGetsBeforeTheListChangesIsReadAsItsOwn)
{
    // Window ids come from the client's slot on the server, and a program that ends frees its slot for
    // the next one to connect: that one's first window can get the very id of the last one's before the
    // window manager's list has shown either change.
    const auto showWindow = [this](xcb_connection_t *c, const QByteArray &className) {
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x()->root(), 0, 0, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray wmClass = className.toLower() + '\0' + className + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(wmClass.size()), wmClass.constData());
        xcb_map_window(c, window);
        xcb_flush(c);
        return window;
    };
    // This process's windows are the only ones of its id: the application the workspace names for it.
    const auto appOfThisProcess = [this]() -> QString {
        for (const RunningApplication &app : workspace().runningApplications()) {
            if (app.processId == getpid())
                return app.bundleId;
        }
        return QStringLiteral("nothing");
    };
    // Waits on the server alone: the workspace hears of nothing meanwhile, as when it is kept busy.
    const auto waitWithoutEvents = [](const std::function<bool()> &condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > 15000)
                return false;
            usleep(5000);
        }
        return true;
    };

    std::vector<xcb_connection_t *> newcomers;
    const auto disconnect = qScopeGuard([&] {
        for (xcb_connection_t *c : newcomers)
            xcb_disconnect(c);
    });
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_connection_t *successor = nullptr;
    // Another program may connect at that very moment and take the slot: then once more.
    for (int attempt = 0; attempt < 5 && !successor; ++attempt) {
        xcb_connection_t *chat = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(chat), 0);
        const uint32_t slot = xcb_get_setup(chat)->resource_id_base;
        window = showWindow(chat, "TamsoTestChat");
        ASSERT_TRUE(waitUntil([&] {
            return X11Window::clientList(x()).contains(window)
                && appOfThisProcess() == QLatin1String("ru.keepcoder.Telegram");
        })) << "the chat window was never listed";

        xcb_disconnect(chat);
        ASSERT_TRUE(waitWithoutEvents([&] { return !X11Window(x(), window).exists(); }))
            << "the server never ended the chat's client";
        for (int connected = 0; connected < 200; ++connected) {
            newcomers.push_back(xcb_connect(nullptr, nullptr));
            if (xcb_connection_has_error(newcomers.back()))
                break;
            if (xcb_get_setup(newcomers.back())->resource_id_base == slot) {
                successor = newcomers.back();
                break;
            }
        }
    }
    ASSERT_NE(successor, nullptr) << "other programs took the chat's slot every time";
    ASSERT_EQ(showWindow(successor, "TamsoTestBrowser"), window);
    // Managed once the window manager has given it a state.
    ASSERT_TRUE(waitWithoutEvents([&] { return x()->property(window, x()->atom("WM_STATE")).has_value(); }))
        << "the window manager never took the browser window";

    EXPECT_TRUE(waitUntil([&] { return appOfThisProcess() == QLatin1String("org.mozilla.firefox"); }))
        << "the browser window is taken for " << appOfThisProcess().toStdString();
}

TEST_F(LinuxWorkspaceTest, InstalledAppsAreTheVisibleEntriesAndOpenStartsOneFromItsEntry)
{
    writeDesktopEntry(QStringLiteral("tamso-test-launched"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Launched\nExec=\"%1\" --class "
                                     "TamsoTestLaunched --title \"Started from; its entry\" %U\n"
                                     "StartupWMClass=TamsoTestLaunched\n")
                          .arg(QStringLiteral(TAMSO_TEST_WINDOW)));
    writeDesktopEntry(QStringLiteral("hidden-helper"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Helper\nExec=true\nNoDisplay=true\n"));

    QStringList ids;
    for (const InstalledApplication &app : workspace().installedApplications())
        ids << app.bundleId;
    ids.sort();
    EXPECT_EQ(ids,
              (QStringList {QStringLiteral("org.mozilla.firefox"), QStringLiteral("ru.keepcoder.Telegram"),
                            QStringLiteral("tamso-test-launched")}));
    const std::optional<InstalledApplication> firefox
        = workspace().installedApplication(QStringLiteral("org.mozilla.firefox"));
    ASSERT_TRUE(firefox.has_value());
    EXPECT_EQ(firefox->name, QStringLiteral("Firefox ESR"));

    const std::optional<InstalledApplication> launchedApp
        = workspace().installedApplication(QStringLiteral("tamso-test-launched"));
    ASSERT_TRUE(launchedApp.has_value());
    QList<RunningApplication> launched;
    QObject::connect(&workspace(), &Workspace::applicationLaunched, &workspace(),
                     [&](const RunningApplication &app) { launched << app; });
    // The started program is no child of this test: whatever happens, it goes at the end. (Killing
    // process 0 would end this test's whole process group.)
    const auto cleanup = qScopeGuard([this] {
        for (xcb_window_t window : X11Window::clientList(x())) {
            const X11Window client(x(), window);
            if (const pid_t pid = client.pid(); pid > 0 && client.className() == QLatin1String("TamsoTestLaunched"))
                ::kill(pid, SIGKILL);
        }
    });
    const auto describe = [](const std::optional<RunningApplication> &app) {
        return app ? QStringLiteral("%1 (process %2)").arg(app->bundleId).arg(app->processId).toStdString()
                   : std::string("nothing");
    };
    std::optional<bool> completed;
    workspace().openApplication(*launchedApp, true, &workspace(), [&](bool succeeded) { completed = succeeded; });
    scheduler().runPending();
    EXPECT_EQ(completed, true);
    ASSERT_TRUE(waitUntil([&] { return !launched.isEmpty(); }, 15s)) << "no application was announced as launched";
    EXPECT_EQ(launched[0].bundleId, QStringLiteral("tamso-test-launched"));
    EXPECT_EQ(launched[0].localizedName, QStringLiteral("Launched"));
    EXPECT_TRUE(waitUntil([&] {
        const auto front = workspace().frontmostApplication();
        return front && front->processId == launched[0].processId;
    })) << "waited for "
        << describe(launched[0]) << " in front, saw " << describe(workspace().frontmostApplication());
    EXPECT_EQ(X11Window(x(), X11Window::activeWindow(x())).title(), QStringLiteral("Started from; its entry"));
    EXPECT_TRUE(workspace().terminate(launched[0]))
        << describe(launched[0]) << ", its windows now: " << workspace().windowsOf(launched[0].processId).size();
}

TEST_F(LinuxWorkspaceTest, TheScreenSaverTurningOnPutsTheScreensToSleep)
{
    int sleeps = 0;
    QObject::connect(&workspace(), &Workspace::screensDidSleep, &workspace(), [&] { ++sleeps; });
    xcb_force_screen_saver(x()->connection(), XCB_SCREEN_SAVER_ACTIVE);
    x()->flush();
    EXPECT_TRUE(waitUntil([&] { return sleeps == 1; }));
    xcb_force_screen_saver(x()->connection(), XCB_SCREEN_SAVER_RESET);
    x()->flush();
    waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(sleeps, 1);
}

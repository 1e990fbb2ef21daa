#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <memory>

#include "ClientProcess.h"
#include "CompositorTest.h"
#include "FakeNotifications.h"
#include "ManualClock.h"
#include "ManualScheduler.h"
#include "PollUntil.h"
#include "QtPrinters.h"
#include "RunningCheck.h"
#include "platform/Accessibility.h"
#include "platform/InputMonitor.h"
#include "platform/Keystrokes.h"
#include "platform/Log.h"
#include "platform/Workspace.h"
#include "platform/linux/GnomeShellWindows.h"
#include "platform/linux/GnomeShellWindowsProxy.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/MutterIdleMonitor.h"

using namespace std::chrono_literals;

namespace {

const QString ShellService = QStringLiteral("org.gnome.Shell");
const QString ScreenshotTool = QStringLiteral("org.gnome.Screenshot");

// A GNOME Shell the cases run against: the variables the test script exports for it start with
// `variables`, and `extension` is the form of our extension it runs.
struct ShellUnderTest
{
    const char *name;
    const char *variables;
    const char *extension;
};

// Named in the test's list and its failures.
void PrintTo(const ShellUnderTest &shell, std::ostream *out)
{
    *out << shell.name;
}

// This system's GNOME Shell (43) and the one of the Debian 13 root the test script makes (48), which
// loads extensions as ES modules.
const ShellUnderTest Shells[] = {
    {"Gnome43", "TAMSO_TEST_GNOME", GnomeShellWindows::ExtensionUuid},
    {"Gnome48", "TAMSO_TEST_GNOME48", GnomeShellWindows::ModuleExtensionUuid},
};

// The exported variable NAME (without the shell's prefix).
QString shellVariable(const ShellUnderTest &shell, const char *name)
{
    return qEnvironmentVariable(QByteArray(shell.variables).append('_').append(name).constData());
}

// The headless GNOME Shell (with XWayland and our extension enabled) that scripts/test.sh starts, on a
// session bus of its own; the rest of the suite never sees it.
class GnomeSessionTest : public CompositorTest, public ::testing::WithParamInterface<ShellUnderTest>
{
protected:
    void SetUp() override
    {
        const QString address = shellVariable(GetParam(), "BUS");
        if (address.isEmpty())
            GTEST_SKIP() << "no headless " << GetParam().name << " in this run: "
                         << qEnvironmentVariable((QByteArray(GetParam().variables) + "_MISSING").constData(),
                                                 QStringLiteral("gnome-shell is not installed or it did not start"))
                                .toStdString();
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, busName()));
        ASSERT_TRUE(m_bus->isConnected());
        // A case that failed half-way may have left it off; it may also still be turning on.
        if (extensionState() != 1) {
            setUserExtensionsEnabled(true);
            callExtensions(QStringLiteral("EnableExtension"));
        }
        ASSERT_TRUE(pollUntil([&] { return extensionState() == 1; }, 10s, 50ms)) << extensionState();
        const QByteArray prefix = QByteArray(GetParam().variables);
        useCompositor((prefix + "_WAYLAND_DISPLAY").constData(), (prefix + "_XWAYLAND_DISPLAY").constData());
        // The shell's XWayland admits X11 clients with its cookie only; the test windows inherit it (the
        // test's own X11 display, Xvfb, asks for none).
        qputenv("XAUTHORITY", shellVariable(GetParam(), "XAUTHORITY").toLocal8Bit());
        m_platform
            = std::make_unique<LinuxPlatform>(*m_bus, DesktopSession::fromEnvironment("wayland", m_display, "GNOME"),
                                              LinuxPlatform::WaylandEndpoints {m_display, {}});
        m_services = m_platform->services();
        // The test's own view of the shell's windows, for focusing them as a user would.
        m_control = std::make_unique<GnomeShellWindows>(*m_bus, nullptr);
    }

    void TearDown() override
    {
        m_control.reset();
        m_platform.reset();
        m_bus.reset();
        QDBusConnection::disconnectFromBus(busName());
    }

    static QString busName() { return QStringLiteral("gnome-test-bus"); }

    // The shell's number for our extension's state (1: enabled, 2: disabled), -1 when it cannot tell.
    int extensionState() const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(ShellService, QStringLiteral("/org/gnome/Shell"),
                                                           QStringLiteral("org.gnome.Shell.Extensions"),
                                                           QStringLiteral("GetExtensionInfo"));
        call << QLatin1String(GetParam().extension);
        const QDBusReply<QVariantMap> info = m_bus->call(call);
        return info.isValid() ? info.value().value(QStringLiteral("state"), -1).toInt() : -1;
    }

    bool callExtensions(const QString &method)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(ShellService, QStringLiteral("/org/gnome/Shell"),
                                                           QStringLiteral("org.gnome.Shell.Extensions"), method);
        call << QLatin1String(GetParam().extension);
        const QDBusReply<bool> reply = m_bus->call(call);
        return reply.isValid() && reply.value();
    }

    bool setUserExtensionsEnabled(bool enabled)
    {
        QDBusMessage call
            = QDBusMessage::createMethodCall(ShellService, QStringLiteral("/org/gnome/Shell"),
                                             QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        call << QStringLiteral("org.gnome.Shell.Extensions") << QStringLiteral("UserExtensionsEnabled")
             << QVariant::fromValue(QDBusVariant(enabled));
        return m_bus->call(call).type() == QDBusMessage::ReplyMessage;
    }

    // The control list's window of a process; 0 when it has none.
    quint64 listedWindowOf(qint64 pid) const
    {
        for (const CompositorWindows::Window &window : m_control->windows()) {
            if (window.processId == pid)
                return window.id;
        }
        return 0;
    }

    // The same, once the shell has announced it.
    quint64 windowOf(qint64 pid) const
    {
        pollUntil([&] { return listedWindowOf(pid) != 0; }, 15s, 20ms);
        return listedWindowOf(pid);
    }

    bool isFront(qint64 pid) const
    {
        const auto front = m_services.workspace->frontmostApplication();
        return front && front->processId == pid;
    }

    bool frontIs(qint64 pid)
    {
        return pollUntil([&] { return isFront(pid); }, 15s, 20ms);
    }

    // Brings the process's window to the front as the shell's own window switcher would, and waits until
    // it stays there: a window that is only now being shown may take the focus back, and a loaded shell
    // may answer a request after its time-out yet carry it out.
    bool focus(qint64 pid)
    {
        return pollUntil(
            [&] {
                const quint64 id = windowOf(pid);
                if (id == 0)
                    return false;
                if (!isFront(pid))
                    m_control->activate(id);
                // The extension tells a focus change that involves an X11 window only once it has held for
                // a moment, and on a loaded machine that moment grows to a second; meanwhile the shell may
                // already have moved the focus on (a freshly mapped X11 window's first activation is often
                // followed by the focus going back to the newest window). The tracker alone would call that
                // settled too early, so the shell's own focus, asked directly, must agree for a second.
                return pollUntilSettled([&] { return isFront(pid) && shellFocusIsWith(pid); }, 1s, 4s, 50ms);
            },
            20s, 0ms);
    }

    // Whether the shell gives the keyboard focus to a window of the process now, as its window list says
    // at this moment (its focus signal comes later where an X11 window is involved).
    bool shellFocusIsWith(qint64 pid) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(GnomeShellWindowsProxy::Service), QLatin1String(GnomeShellWindowsProxy::Path),
            QLatin1String(GnomeShellWindowsProxy::Interface), QStringLiteral("ListWindows"));
        const QDBusReply<QList<ShellWindow>> listed = m_bus->call(call, QDBus::Block, 5000);
        if (!listed.isValid())
            return false;
        const QList<ShellWindow> windows = listed.value();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [pid](const ShellWindow &window) { return window.focused && window.processId == pid; });
    }

    // What the shell's output shows now, as the user would see it. The shell takes pictures only for the
    // desktop's own screenshot tool, known by the bus name it holds; on the shell's private bus the test
    // holds that name.
    std::optional<QImage> screenshot()
    {
        if (!m_bus->interface()->isServiceRegistered(ScreenshotTool) && !m_bus->registerService(ScreenshotTool))
            return std::nullopt;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("output.png"));
        QDBusMessage call = QDBusMessage::createMethodCall(ShellService, QStringLiteral("/org/gnome/Shell/Screenshot"),
                                                           QStringLiteral("org.gnome.Shell.Screenshot"),
                                                           QStringLiteral("Screenshot"));
        call << false << false << path;
        const QDBusMessage reply = m_bus->call(call, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()
            || !reply.arguments().first().toBool())
            return std::nullopt;
        QImage image(path);
        return image.isNull() ? std::nullopt : std::optional<QImage>(image);
    }

    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<GnomeShellWindows> m_control;
};

TEST_P(GnomeSessionTest, ActivationsOfWaylandAndXWaylandWindowsReachTheTrackerInOrder)
{
    ASSERT_EQ(m_platform->session().tracking(), DesktopSession::Tracking::GnomeShellExtension);
    // A shell that has just started may be too busy to answer at once; the list is asked again.
    ASSERT_TRUE(pollUntil([&] { return m_services.accessibility->isProcessTrusted(); }, 10s, 50ms));
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    auto video = waylandClient(QStringLiteral("org.tamso.TestVideo"));
    auto game = xwaylandClient(QStringLiteral("TamsoXGame"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(video->start());
    ASSERT_TRUE(game->start());

    // Every window shows up once, with its process.
    ASSERT_TRUE(pollUntil([&] { return m_services.workspace->runningApplications().size() >= 3; }, 15s, 20ms));
    const struct
    {
        QString bundleId;
        qint64 pid;
    } apps[] = {{QStringLiteral("org.tamso.TestChat"), chat->pid()},
                {QStringLiteral("org.tamso.TestVideo"), video->pid()},
                {QStringLiteral("TamsoXGame"), game->pid()}};
    for (const auto &app : apps) {
        SCOPED_TRACE(app.bundleId.toStdString());
        EXPECT_TRUE(listsApplication(*m_services.workspace, app.bundleId, app.pid));
        ASSERT_NE(windowOf(app.pid), 0u);
    }

    // Whatever was just mapped has taken the focus and the overview (where a session starts) is closed
    // before the count starts.
    ASSERT_TRUE(focus(game->pid()));

    QList<RunningApplication> activated;
    QElapsedTimer sinceRequest;
    QList<std::pair<qint64, QString>> delays; // microseconds, application
    QObject::connect(m_services.workspace, &Workspace::applicationActivated, m_services.workspace,
                     [&](const RunningApplication &app) {
                         delays << std::pair {sinceRequest.nsecsElapsed() / 1000, app.bundleId};
                         activated << app;
                     });
    // Round after round, so the delay is measured more than once for each kind of window.
    for (int round = 0; round < 4; ++round) {
        for (const auto &app : apps) {
            SCOPED_TRACE(app.bundleId.toStdString() + " round " + std::to_string(round));
            const qsizetype before = activated.size();
            const quint64 window = windowOf(app.pid);
            // An event loop of its own, so the signal is taken the moment it can be: the delay measured
            // is the shell's, the bus's and the layer's, not a polling interval.
            QEventLoop loop;
            const QMetaObject::Connection quit
                = QObject::connect(m_services.workspace, &Workspace::applicationActivated, &loop, &QEventLoop::quit);
            QTimer::singleShot(20s, &loop, &QEventLoop::quit);
            sinceRequest.start();
            // A loaded shell may miss the call's time-out; asking again for the window in front is harmless.
            ASSERT_TRUE(pollUntil([&] { return m_control->activate(window) || activated.size() > before; }, 10s, 0ms))
                << "the shell never took the request to activate window " << window;
            if (activated.size() == before)
                loop.exec();
            QObject::disconnect(quit);
            ASSERT_GT(activated.size(), before) << "no activation within 20 s of the request";
            EXPECT_EQ(activated.last().bundleId, app.bundleId);
            EXPECT_EQ(activated.last().processId, app.pid);
            const auto front = m_services.workspace->frontmostApplication();
            ASSERT_TRUE(front.has_value());
            EXPECT_EQ(front->processId, app.pid);
        }
    }
    EXPECT_EQ(activated.size(), 4 * qsizetype(std::size(apps))) << [&] {
        QStringList order;
        for (const RunningApplication &app : std::as_const(activated))
            order << app.bundleId;
        return order.join(u' ').toStdString();
    }();
    std::sort(delays.begin(), delays.end());
    std::cout << "activation delay from the activation request to the signal (ms):";
    for (const auto &[delay, bundleId] : std::as_const(delays))
        std::cout << ' ' << delay / 1000.0 << " (" << bundleId.toStdString() << ')';
    std::cout << std::endl;
}

TEST_P(GnomeSessionTest, ALaterWindowCountsAsALaunchAndTitlesAreRead)
{
    QList<RunningApplication> launched;
    QObject::connect(m_services.workspace, &Workspace::applicationLaunched, m_services.workspace,
                     [&](const RunningApplication &app) { launched << app; });
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(pollUntil([&] { return !launched.isEmpty(); }, 15s, 20ms));
    EXPECT_EQ(launched.first().bundleId, QStringLiteral("org.tamso.TestChat"));
    EXPECT_EQ(launched.first().processId, chat->pid());
    ASSERT_TRUE(focus(chat->pid()));
    ASSERT_TRUE(pollUntil(
        [&] { return m_services.accessibility->focusedWindowTitle() == QStringLiteral("org.tamso.TestChat window"); },
        5s, 20ms));
}

TEST_P(GnomeSessionTest, IdleGrowsAndAKeyResetsIt)
{
    ASSERT_NE(dynamic_cast<MutterIdleMonitor *>(m_services.input), nullptr);
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(focus(chat->pid()));
    ASSERT_TRUE(frontIs(chat->pid()));
    // Nobody types in a headless session: idleness grows in real time.
    // The figure compared is one the shell gave; a loaded shell that misses the monitor's time-out reads 0.
    double earlier = 0;
    ASSERT_TRUE(pollUntil([&] { return (earlier = m_services.input->secondsSinceLastInput()) >= 0.5; }, 15s, 50ms));
    ASSERT_TRUE(pollUntil([&] { return m_services.input->secondsSinceLastInput() >= earlier + 0.2; }, 15s, 50ms));

    ASSERT_TRUE(m_services.keystrokes->sendCloseTab(chat->pid()));
    ASSERT_TRUE(chat->waitForLine(QStringLiteral("key 17 4")));
    EXPECT_LT(m_services.input->secondsSinceLastInput(), earlier);
}

TEST_P(GnomeSessionTest, CtrlWReachesOnlyTheActiveBrowser)
{
    auto browser = waylandClient(QStringLiteral("org.tamso.TestBrowser"));
    auto other = waylandClient(QStringLiteral("org.tamso.TestOther"));
    ASSERT_TRUE(browser->start());
    ASSERT_TRUE(other->start());
    ASSERT_TRUE(focus(other->pid()));
    ASSERT_TRUE(frontIs(other->pid()));

    // The browser is behind: the shell types nothing, into it or into the window in front.
    EXPECT_FALSE(m_services.keystrokes->sendCloseTab(browser->pid()));
    EXPECT_FALSE(m_services.keystrokes->sendCloseTab(0));

    ASSERT_TRUE(focus(browser->pid()));
    ASSERT_TRUE(frontIs(browser->pid()));
    ASSERT_TRUE(m_services.keystrokes->sendCloseTab(browser->pid()));
    // W (evdev 17) with Control held (the US keymap's Control bit).
    ASSERT_TRUE(browser->waitForLine(QStringLiteral("key 17 4")));
    pollUntil([] { return false; }, 200ms, 20ms);
    for (const QString &line : other->lines())
        EXPECT_FALSE(line.startsWith(QLatin1String("key "))) << line.toStdString();
}

// The app's environment in this shell's session: its session bus the shell's.
QProcessEnvironment inShellSession(QProcessEnvironment environment, const ShellUnderTest &shell)
{
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), shellVariable(shell, "BUS"));
    return environment;
}

// What a user sees and types while the app's shield covers a full-screen Wayland app: the shield over
// the whole output, keys that go to the shield and not to the app (which the trackers, the app's and the
// test's, still see in front), the hard session's own close-tab keystroke passing, the shell's focus
// switch still leading to another window, and the keyboard back with the app once the shield goes.
TEST_P(GnomeSessionTest, TheShieldOverAFullScreenWaylandAppTakesItsKeysUntilItGoes)
{
    auto other = waylandClient(QStringLiteral("org.tamso.TestOther"));
    ASSERT_TRUE(other->start());
    auto game = waylandClient(QStringLiteral("org.tamso.TestGame"), {QStringLiteral("--fullscreen")});
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(focus(game->pid()));
    const auto pixel = [&](QPoint at) {
        const std::optional<QImage> image = screenshot();
        if (!image || !image->valid(at))
            return std::optional<QRgb>();
        const QRgb rgb = image->pixel(at);
        return std::optional<QRgb>(qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)));
    };
    // The test window draws a grey 320 x 240 picture, which the shell centres on the 1280 x 800 output.
    const QPoint inGame(640, 400);
    const QRgb grey = qRgb(0x80, 0x80, 0x80);
    ASSERT_TRUE(pollUntil([&] { return pixel(inGame) == std::optional<QRgb>(grey); }, 15s, 50ms))
        << "the shell's screenshot did not show the game";
    const QString ctrlW = QStringLiteral("key 17 4");
    ASSERT_TRUE(m_services.keystrokes->sendCloseTab(game->pid()));
    ASSERT_TRUE(game->waitForLineCount(ctrlW, 1)) << "the game did not have the keyboard before the shield";

    const QProcessEnvironment environment = inShellSession(appEnvironment(), GetParam());
    auto shield = ClientProcess::shield(environment);
    ASSERT_TRUE(shield->start());
    // The shield's dimmed backdrop lies over the whole output, the game's picture included.
    EXPECT_TRUE(pollUntil([&] { return pixel(inGame).value_or(grey) != grey; }, 15s, 50ms));

    // The shield has the keyboard, while the game is still the application in front. What is typed goes
    // to the shield's window (the shell types into the focused window, here one of the shield's
    // process), not to the game; the hard session's own close-tab keystroke reaches the game.
    ASSERT_TRUE(keyboardTakenFrom(*game)) << "the game kept the keyboard under the shield";
    EXPECT_TRUE(isFront(game->pid()));
    EXPECT_TRUE(isFrontFor(*shield, game->pid())) << shield->lines().join(u'|').toStdString();
    EXPECT_FALSE(m_services.keystrokes->sendCloseTab(game->pid()));
    EXPECT_TRUE(m_services.keystrokes->sendCloseTab(shield->pid()));
    shield->send(QStringLiteral("close tab under the shield"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("closed tab under the shield")));
    EXPECT_TRUE(game->waitForLineCount(ctrlW, 2))
        << "the close-tab keystroke was lost under the shield: " << game->lines().join(u'|').toStdString();
    EXPECT_TRUE(keyboardTakenFrom(*game)) << "the shield let go of the keyboard";
    EXPECT_TRUE(m_services.keystrokes->sendCloseTab(shield->pid()));
    // Switched to the game itself (the switcher landing on it again), the shield takes the keyboard back.
    ASSERT_TRUE(m_control->activate(windowOf(game->pid())));
    EXPECT_TRUE(keyboardTakenFrom(*game)) << "switching to the game gave it the keyboard under the shield";
    EXPECT_TRUE(isFront(game->pid()));

    // An unlock: the keyboard is the game's again, and what is typed now reaches it, but only that (keys
    // arrive in the order they are typed, so one typed under the shield would have come first).
    const qsizetype keyboardLines = game->lines().count(QStringLiteral("keyboard"));
    shield->send(QStringLiteral("unlock"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("unlocked")));
    ASSERT_TRUE(game->waitForLineCount(QStringLiteral("keyboard"), keyboardLines + 1))
        << "the keyboard did not come back";
    ASSERT_TRUE(pollUntil([&] { return m_services.keystrokes->sendCloseTab(game->pid()); }, 15s, 50ms));
    ASSERT_TRUE(game->waitForLineCount(ctrlW, 3));
    EXPECT_EQ(game->lines().count(ctrlW), 3) << "a key typed under the shield reached the game";
    EXPECT_FALSE(shield->lines().contains(QStringLiteral("front %1").arg(shield->pid())))
        << "the app's tracker saw its own window in front: " << shield->lines().join(u'|').toStdString();
    shield.reset();

    // The shield's close-tab action types the keystroke the moment the shield goes: it reaches the app.
    shield = ClientProcess::shield(environment);
    ASSERT_TRUE(shield->start());
    ASSERT_TRUE(keyboardTakenFrom(*game));
    shield->send(QStringLiteral("close tab"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("closed tab")));
    EXPECT_TRUE(game->waitForLineCount(ctrlW, 4)) << "the close-tab keystroke was lost";
    shield.reset();

    // An app that dies under its shield leaves no window holding the keyboard.
    shield = ClientProcess::shield(environment);
    ASSERT_TRUE(shield->start());
    ASSERT_TRUE(keyboardTakenFrom(*game));
    const qsizetype beforeCrash = game->lines().count(QStringLiteral("keyboard"));
    shield->kill();
    ASSERT_TRUE(game->waitForLineCount(QStringLiteral("keyboard"), beforeCrash + 1))
        << "the keyboard did not come back after the app died";
    shield.reset();

    // A new shield, and the shell's focus switch (as its window switcher does it) to another window: no
    // grab holds the keyboard, the app's tracker sees the switch, and the other window gets the keys.
    shield = ClientProcess::shield(environment);
    ASSERT_TRUE(shield->start());
    ASSERT_TRUE(keyboardTakenFrom(*game));
    ASSERT_TRUE(focus(other->pid()));
    EXPECT_TRUE(shield->waitForLine(QStringLiteral("front %1").arg(other->pid())))
        << "the switch was not reported: " << shield->lines().join(u'|').toStdString();
    ASSERT_TRUE(m_services.keystrokes->sendCloseTab(other->pid()));
    EXPECT_TRUE(other->waitForLine(ctrlW)) << "the other window: " << other->lines().join(u'|').toStdString();
    EXPECT_EQ(game->lines().count(ctrlW), 4)
        << "a key typed after the switch reached the game: " << game->lines().join(u'|').toStdString();
}

// An X11 app under the shield (through XWayland) gets no keys either: the shell sets XWayland's input
// focus to the shield's window. Typed as letters straight into XWayland (xdotool), which tell the keys
// before and after the unlock apart.
TEST_P(GnomeSessionTest, TheShieldOverAnXWaylandAppTakesItsKeysUntilItGoes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    auto game = xwaylandClient(QStringLiteral("TamsoXGame"));
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(focus(game->pid()));
    expectTheShieldToHoldTheKeysOf(*game, inShellSession(appEnvironment(), GetParam()),
                                   [&](ClientProcess &) { return isFront(game->pid()); });
}

TEST_P(GnomeSessionTest, HideAndTerminateReachOnlyTheApplicationsWindows)
{
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    auto other = xwaylandClient(QStringLiteral("TamsoXOther"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(other->start());
    ASSERT_TRUE(pollUntil([&] { return m_services.workspace->runningApplications().size() >= 2; }, 15s, 20ms));
    RunningApplication target;
    RunningApplication otherApp;
    for (const RunningApplication &app : m_services.workspace->runningApplications()) {
        if (app.processId == chat->pid())
            target = app;
        if (app.processId == other->pid())
            otherApp = app;
    }
    ASSERT_EQ(target.bundleId, QStringLiteral("org.tamso.TestChat"));
    ASSERT_EQ(otherApp.bundleId, QStringLiteral("TamsoXOther"));
    // Seen with another process: refused.
    RunningApplication stale = target;
    stale.processId = other->pid();
    EXPECT_FALSE(m_services.workspace->terminate(stale));

    // Hidden: minimised, and the shell moves the focus on.
    ASSERT_TRUE(focus(other->pid()));
    ASSERT_TRUE(frontIs(other->pid()));
    EXPECT_TRUE(m_services.workspace->hide(otherApp));
    EXPECT_TRUE(pollUntil(
        [&] {
            const auto front = m_services.workspace->frontmostApplication();
            return !front || front->processId != other->pid();
        },
        5s, 20ms));

    EXPECT_TRUE(m_services.workspace->terminate(target));
    EXPECT_TRUE(chat->waitForLine(QStringLiteral("close")));
    EXPECT_TRUE(chat->waitForExit());
    EXPECT_TRUE(pollUntil([&] { return listedWindowOf(chat->pid()) == 0; }, 15s, 20ms));
    EXPECT_NE(listedWindowOf(other->pid()), 0u);
}

TEST_P(GnomeSessionTest, TheExtensionAnswersOnlyTheAppAndItsSignalsCountOnlyFromTheShell)
{
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(focus(chat->pid()));
    ASSERT_TRUE(frontIs(chat->pid()));

    // Another program on the same bus is refused, for reading and for typing alike.
    const QString address = shellVariable(GetParam(), "BUS");
    for (const auto &[method, argument] :
         {std::pair {QStringLiteral("ListWindows"), QString()},
          std::pair {QStringLiteral("SendCloseTab"), QStringLiteral("uint32:%1").arg(chat->pid())}}) {
        SCOPED_TRACE(method.toStdString());
        QProcess dbusSend;
        QStringList arguments {QStringLiteral("--bus=") + address, QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=org.gnome.Shell"), QLatin1String(GnomeShellWindowsProxy::Path),
                               QLatin1String(GnomeShellWindowsProxy::Interface) + u'.' + method};
        if (!argument.isEmpty())
            arguments << argument;
        dbusSend.start(QStringLiteral("dbus-send"), arguments);
        ASSERT_TRUE(dbusSend.waitForFinished(5000));
        EXPECT_NE(dbusSend.exitCode(), 0);
        EXPECT_TRUE(dbusSend.readAllStandardError().contains("org.freedesktop.DBus.Error.AccessDenied"));
    }
    pollUntil([] { return false; }, 200ms, 20ms);
    for (const QString &line : chat->lines())
        EXPECT_FALSE(line.startsWith(QLatin1String("key "))) << line.toStdString();

    // Signals sent straight to the app by a connection that is not the shell's are not heard.
    QDBusConnection spoofer = QDBusConnection::connectToBus(address, QStringLiteral("gnome-test-spoofer"));
    ASSERT_TRUE(spoofer.isConnected());
    const auto targeted = [&](const QString &name, const QVariant &argument) {
        QDBusMessage signal
            = QDBusMessage::createTargetedSignal(m_bus->baseService(), QLatin1String(GnomeShellWindowsProxy::Path),
                                                 QLatin1String(GnomeShellWindowsProxy::Interface), name);
        signal << argument;
        return spoofer.send(signal);
    };
    ShellWindow fake;
    fake.id = 999999;
    fake.wmClass = QStringLiteral("org.tamso.Spoofed");
    fake.title = QStringLiteral("spoofed");
    fake.processId = quint32(QCoreApplication::applicationPid());
    fake.focused = true;
    EXPECT_TRUE(targeted(QStringLiteral("WindowChanged"), QVariant::fromValue(fake)));
    EXPECT_TRUE(targeted(QStringLiteral("FocusChanged"), QVariant::fromValue(qulonglong(fake.id))));
    EXPECT_TRUE(targeted(QStringLiteral("WindowRemoved"), QVariant::fromValue(qulonglong(windowOf(chat->pid())))));
    // A round trip to the bus and back, so the spoofed signals have arrived before looking.
    m_bus->call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                               QStringLiteral("/org/freedesktop/DBus"),
                                               QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    pollUntil([] { return false; }, 200ms, 20ms);
    const auto front = m_services.workspace->frontmostApplication();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->processId, chat->pid());
    EXPECT_EQ(m_services.accessibility->focusedWindowTitle(), QStringLiteral("org.tamso.TestChat window"));
    QDBusConnection::disconnectFromBus(QStringLiteral("gnome-test-spoofer"));
}

TEST_P(GnomeSessionTest, TheExtensionIsTheTrustAndTheRequestEnablesIt)
{
    ASSERT_TRUE(pollUntil([&] { return m_services.accessibility->isProcessTrusted(); }, 10s, 50ms));
    // The app asks the shell for the form of the extension made for it.
    EXPECT_EQ(m_control->extensionUuid(), QLatin1String(GetParam().extension));
    ASSERT_TRUE(callExtensions(QStringLiteral("DisableExtension")));
    EXPECT_TRUE(pollUntil([&] { return !m_services.accessibility->isProcessTrusted(); }, 15s, 20ms));
    EXPECT_FALSE(m_services.workspace->frontmostApplication().has_value());

    // An app that starts meanwhile says what is missing.
    QStringList lines;
    Log::setSinkForTesting([&](Log::Channel, const QString &line) { lines << line; });
    {
        LinuxPlatform starting(*m_bus, DesktopSession::fromEnvironment("wayland", m_display, "GNOME"),
                               LinuxPlatform::WaylandEndpoints {m_display, {}});
        EXPECT_FALSE(starting.services().accessibility->isProcessTrusted());
        EXPECT_TRUE(starting.warnIfWaylandSession());
    }
    Log::setSinkForTesting({});
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith(QLatin1String("TamsoMac: Tracking apps in this GNOME Wayland session needs Tamso's "
                                             "GNOME Shell extension"));
    })) << lines.join(u'\n').toStdString();

    m_services.accessibility->requestTrust();
    EXPECT_TRUE(pollUntil([&] { return m_services.accessibility->isProcessTrusted(); }, 15s, 20ms));
    EXPECT_EQ(extensionState(), 1);

    // The list comes back with the windows that opened meanwhile.
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(focus(chat->pid()));
    EXPECT_TRUE(frontIs(chat->pid()));
}

} // namespace

namespace {

TEST_P(GnomeSessionTest, AnExtensionThatDoesNotStartIsToldWithHowToEnableIt)
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    Scheduler::setCurrent(&scheduler);
    FakeNotifications notifications;
    QStringList lines;
    Log::setSinkForTesting([&](Log::Channel, const QString &line) { lines << line; });
    const auto restore = qScopeGuard([&] {
        Log::setSinkForTesting({});
        Scheduler::setCurrent(nullptr);
        setUserExtensionsEnabled(true);
    });

    // The user has turned every extension of their own off: enabling ours is accepted, but it never runs.
    ASSERT_TRUE(setUserExtensionsEnabled(false));
    GnomeShellWindows windows(*m_bus, &notifications);
    ASSERT_TRUE(pollUntil([&] { return extensionState() != 1 && !windows.isAvailable(); }, 15s, 20ms));
    windows.requestTrust();
    ASSERT_TRUE(pollUntil([&] { return scheduler.pendingCount() > 0; }, 15s, 20ms));
    EXPECT_TRUE(notifications.posted().isEmpty());
    scheduler.advance(GnomeShellWindows::StartWait);
    ASSERT_EQ(notifications.posted().size(), 1);
    EXPECT_TRUE(notifications.posted().first().body.contains(QStringLiteral("gnome-extensions enable ")
                                                             + QLatin1String(GetParam().extension)));
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith(
            QLatin1String("TamsoMac: the GNOME Shell extension could not be enabled (it did not start)"));
    })) << lines.join(u'\n').toStdString();
}

TEST(GnomeShellExtension, TheFormFollowsTheShellsVersion)
{
    const struct
    {
        const char *version;
        const char *extension;
    } cases[] = {
        {"43.9", GnomeShellWindows::ExtensionUuid},
        {"44", GnomeShellWindows::ExtensionUuid},
        {"45.0", GnomeShellWindows::ModuleExtensionUuid},
        {"48.7", GnomeShellWindows::ModuleExtensionUuid},
        {"50.alpha", GnomeShellWindows::ModuleExtensionUuid},
        // A shell that does not say is a current one.
        {"", GnomeShellWindows::ModuleExtensionUuid},
        {"unknown", GnomeShellWindows::ModuleExtensionUuid},
    };
    for (const auto &[version, extension] : cases)
        EXPECT_EQ(GnomeShellWindows::extensionUuidFor(QLatin1String(version)), QLatin1String(extension)) << version;
}

INSTANTIATE_TEST_SUITE_P(Shells, GnomeSessionTest, ::testing::ValuesIn(Shells),
                         [](const ::testing::TestParamInfo<ShellUnderTest> &shell) { return shell.param.name; });

} // namespace

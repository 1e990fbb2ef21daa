#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

#include "ClientProcess.h"
#include "CompositorTest.h"
#include "PollUntil.h"
#include "QtPrinters.h"
#include "RunningCheck.h"
#include "platform/Accessibility.h"
#include "platform/InputMonitor.h"
#include "platform/Keystrokes.h"
#include "platform/Workspace.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/SwayIpc.h"

using namespace std::chrono_literals;

namespace {

// The headless sway (with XWayland) that scripts/test.sh starts; the rest of the suite never sees it.
class WlrootsSessionTest : public CompositorTest
{
protected:
    void SetUp() override
    {
        if (!useCompositor("TAMSO_TEST_WAYLAND_DISPLAY", "TAMSO_TEST_XWAYLAND_DISPLAY"))
            GTEST_SKIP() << "no headless compositor in this run (sway not installed or it did not start)";
        m_sway = std::make_unique<SwayIpc>(qEnvironmentVariable("TAMSO_TEST_SWAYSOCK"));
        m_platform = std::make_unique<LinuxPlatform>(
            QDBusConnection::sessionBus(), DesktopSession::fromEnvironment("wayland", m_display, "sway"),
            LinuxPlatform::WaylandEndpoints {m_display, qEnvironmentVariable("TAMSO_TEST_SWAYSOCK")});
        m_services = m_platform->services();
    }

    // What the compositor's output shows now, as the user would see it.
    std::optional<QImage> screenshot() const
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("output.png"));
        QProcess grim;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLocal8Bit(m_display));
        grim.setProcessEnvironment(environment);
        grim.start(QStringLiteral("grim"), {path});
        if (!grim.waitForFinished(5000) || grim.exitCode() != 0)
            return std::nullopt;
        QImage image(path);
        if (image.isNull())
            return std::nullopt;
        return image;
    }

    // Asks the compositor to focus the window with this app id (or X11 class); the criteria are our own
    // test names. A loaded sway may answer after the layer's time-out yet carry the command out, and
    // focusing the focused window again changes nothing.
    bool focus(const QString &criterion)
    {
        return pollUntil([&] { return m_sway->runCommand(criterion.toUtf8() + " focus"); }, 15s, 50ms);
    }

    // The app's environment in this session, sway's IPC socket included, as sway sets it.
    QProcessEnvironment shieldEnvironment() const
    {
        QProcessEnvironment environment = appEnvironment();
        environment.insert(QStringLiteral("SWAYSOCK"), qEnvironmentVariable("TAMSO_TEST_SWAYSOCK"));
        return environment;
    }

    std::unique_ptr<SwayIpc> m_sway;
};

TEST_F(WlrootsSessionTest, ActivationsOfWaylandAndXWaylandWindowsReachTheTrackerInOrder)
{
    ASSERT_EQ(m_platform->session().tracking(), DesktopSession::Tracking::ForeignToplevels);
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    auto video = waylandClient(QStringLiteral("org.tamso.TestVideo"));
    auto game = xwaylandClient(QStringLiteral("TamsoXGame"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(video->start());
    ASSERT_TRUE(game->start());

    // Every window shows up once, with its process.
    ASSERT_TRUE(pollUntil([&] { return m_services.workspace->runningApplications().size() >= 3; }, 15s, 20ms));
    for (const auto &[id, pid] : {std::pair {QStringLiteral("org.tamso.TestChat"), chat->pid()},
                                  std::pair {QStringLiteral("org.tamso.TestVideo"), video->pid()},
                                  std::pair {QStringLiteral("TamsoXGame"), game->pid()}}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(listsApplication(*m_services.workspace, id, pid));
    }

    // The count starts from a front that stays: a window still being mapped may take the focus once more.
    ASSERT_TRUE(pollUntil(
        [&] {
            return focus(QStringLiteral("[class=\"TamsoXGame\"]"))
                && pollUntilSettled(
                       [&] {
                           const auto front = m_services.workspace->frontmostApplication();
                           return front && front->processId == game->pid();
                       },
                       300ms, 2s);
        },
        20s, 0ms))
        << "the game window did not stay in front";

    QList<RunningApplication> activated;
    QElapsedTimer sinceRequest;
    QList<qint64> delaysUs;
    QObject::connect(m_services.workspace, &Workspace::applicationActivated, m_services.workspace,
                     [&](const RunningApplication &app) {
                         delaysUs << sinceRequest.nsecsElapsed() / 1000;
                         activated << app;
                     });
    const struct
    {
        QString criterion;
        QString bundleId;
        qint64 pid;
    } steps[] = {
        {QStringLiteral("[app_id=\"org.tamso.TestChat\"]"), QStringLiteral("org.tamso.TestChat"), chat->pid()},
        {QStringLiteral("[app_id=\"org.tamso.TestVideo\"]"), QStringLiteral("org.tamso.TestVideo"), video->pid()},
        {QStringLiteral("[class=\"TamsoXGame\"]"), QStringLiteral("TamsoXGame"), game->pid()},
        {QStringLiteral("[app_id=\"org.tamso.TestChat\"]"), QStringLiteral("org.tamso.TestChat"), chat->pid()},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.criterion.toStdString());
        const qsizetype before = activated.size();
        sinceRequest.start();
        // An event loop of its own, so the signal is taken the moment it can be: the delay measured is
        // the compositor's and the layer's, not a polling interval.
        QEventLoop loop;
        const QMetaObject::Connection quit
            = QObject::connect(m_services.workspace, &Workspace::applicationActivated, &loop, &QEventLoop::quit);
        QTimer::singleShot(20s, &loop, &QEventLoop::quit);
        ASSERT_TRUE(focus(step.criterion));
        loop.exec();
        QObject::disconnect(quit);
        ASSERT_GT(activated.size(), before);
        EXPECT_EQ(activated.last().bundleId, step.bundleId);
        EXPECT_EQ(activated.last().processId, step.pid);
        const auto front = m_services.workspace->frontmostApplication();
        ASSERT_TRUE(front.has_value());
        EXPECT_EQ(front->processId, step.pid);
    }
    EXPECT_EQ(activated.size(), std::size(steps));
    std::sort(delaysUs.begin(), delaysUs.end());
    std::cout << "activation delay from the focus request to the signal: fastest " << delaysUs.first() / 1000.0
              << " ms, slowest " << delaysUs.last() / 1000.0 << " ms" << std::endl;
}

TEST_F(WlrootsSessionTest, ALaterWindowCountsAsALaunchAndTitlesAreRead)
{
    QList<RunningApplication> launched;
    QObject::connect(m_services.workspace, &Workspace::applicationLaunched, m_services.workspace,
                     [&](const RunningApplication &app) { launched << app; });
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(pollUntil([&] { return !launched.isEmpty(); }, 15s, 20ms));
    EXPECT_EQ(launched.first().bundleId, QStringLiteral("org.tamso.TestChat"));
    EXPECT_EQ(launched.first().processId, chat->pid());
    ASSERT_TRUE(focus(QStringLiteral("[app_id=\"org.tamso.TestChat\"]")));
    ASSERT_TRUE(pollUntil([&] { return m_services.accessibility->focusedWindowTitle().has_value(); }, 15s, 20ms));
    EXPECT_EQ(*m_services.accessibility->focusedWindowTitle(), QStringLiteral("org.tamso.TestChat window"));
}

TEST_F(WlrootsSessionTest, IdleGrowsAndAVirtualKeyResetsIt)
{
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(focus(QStringLiteral("[app_id=\"org.tamso.TestChat\"]")));
    // Nobody types in a headless session: idleness starts at once and grows in real time.
    ASSERT_TRUE(pollUntil([&] { return m_services.input->secondsSinceLastInput() >= 1.5; }, 15s, 50ms));
    const double earlier = m_services.input->secondsSinceLastInput();
    ASSERT_TRUE(pollUntil([&] { return m_services.input->secondsSinceLastInput() >= earlier + 0.2; }, 15s, 50ms));

    ASSERT_TRUE(pollUntil([&] { return m_services.keystrokes->sendCloseTab(chat->pid()); }, 15s, 50ms));
    ASSERT_TRUE(chat->waitForLine(QStringLiteral("key 17 4")));
    EXPECT_TRUE(pollUntil([&] { return m_services.input->secondsSinceLastInput() == 0.0; }, 15s, 10ms));
}

TEST_F(WlrootsSessionTest, CtrlWReachesOnlyTheActiveBrowser)
{
    auto browser = waylandClient(QStringLiteral("org.tamso.TestBrowser"));
    auto other = waylandClient(QStringLiteral("org.tamso.TestOther"));
    ASSERT_TRUE(browser->start());
    ASSERT_TRUE(other->start());
    ASSERT_TRUE(focus(QStringLiteral("[app_id=\"org.tamso.TestOther\"]")));
    ASSERT_TRUE(pollUntil(
        [&] {
            const auto front = m_services.workspace->frontmostApplication();
            return front && front->processId == other->pid();
        },
        3s, 20ms));

    // The browser is behind: nothing is typed, into it or into the window in front.
    EXPECT_FALSE(m_services.keystrokes->sendCloseTab(browser->pid()));
    EXPECT_FALSE(m_services.keystrokes->sendCloseTab(0));

    ASSERT_TRUE(focus(QStringLiteral("[app_id=\"org.tamso.TestBrowser\"]")));
    ASSERT_TRUE(pollUntil([&] { return m_services.keystrokes->sendCloseTab(browser->pid()); }, 15s, 20ms));
    // W (evdev 17) with Control held (the US keymap's Control bit).
    ASSERT_TRUE(browser->waitForLine(QStringLiteral("key 17 4")));
    pollUntil([] { return false; }, 200ms, 20ms);
    for (const QString &line : other->lines())
        EXPECT_FALSE(line.startsWith(QLatin1String("key "))) << line.toStdString();
}

// Whether sway shows a window of the process (a hidden one sits in the scratchpad, not visible).
std::optional<bool> isVisible(const SwayIpc &sway, qint64 pid)
{
    const std::optional<QJsonDocument> tree = sway.tree();
    if (!tree)
        return std::nullopt;
    std::optional<bool> visible;
    std::function<void(const QJsonObject &)> visit = [&](const QJsonObject &node) {
        if (node.value(QLatin1String("pid")).toInteger() == pid)
            visible = node.value(QLatin1String("visible")).toBool();
        for (const char *children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
                visit(child.toObject());
        }
    };
    visit(tree->object());
    return visible;
}

TEST_F(WlrootsSessionTest, HideAndTerminateReachOnlyTheApplicationsWindows)
{
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    auto other = waylandClient(QStringLiteral("org.tamso.TestOther"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(other->start());
    ASSERT_TRUE(pollUntil([&] { return m_services.workspace->runningApplications().size() >= 2; }, 15s, 20ms));

    RunningApplication target;
    for (const RunningApplication &app : m_services.workspace->runningApplications()) {
        if (app.processId == chat->pid())
            target = app;
    }
    ASSERT_EQ(target.bundleId, QStringLiteral("org.tamso.TestChat"));
    // Seen with another process: refused.
    RunningApplication stale = target;
    stale.processId = other->pid();
    EXPECT_FALSE(m_services.workspace->terminate(stale));

    RunningApplication otherApp;
    for (const RunningApplication &app : m_services.workspace->runningApplications()) {
        if (app.processId == other->pid())
            otherApp = app;
    }
    ASSERT_EQ(isVisible(*m_sway, other->pid()), std::optional<bool>(true));
    EXPECT_TRUE(m_services.workspace->hide(otherApp));
    EXPECT_TRUE(pollUntil([&] { return isVisible(*m_sway, other->pid()) == std::optional<bool>(false); }, 15s, 20ms));
    EXPECT_EQ(isVisible(*m_sway, chat->pid()), std::optional<bool>(true));

    EXPECT_TRUE(m_services.workspace->terminate(target));
    EXPECT_TRUE(chat->waitForLine(QStringLiteral("close")));
    EXPECT_TRUE(chat->waitForExit());
    EXPECT_FALSE(other->lines().contains(QStringLiteral("close")));
}

// What a user sees and types while the app's shield covers a full-screen Wayland app: the shield over
// the whole output, keys that go to the shield and not to the app (which the tracker still sees in
// front), the compositor's own focus switch still leading to another window, and the keyboard back with
// the app once the shield goes.
TEST_F(WlrootsSessionTest, TheShieldOverAFullScreenWaylandAppTakesItsKeysUntilItGoes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("grim")).isEmpty())
        GTEST_SKIP() << "grim is not installed: the output cannot be looked at";
    auto other = waylandClient(QStringLiteral("org.tamso.TestOther"));
    ASSERT_TRUE(other->start());
    auto game = waylandClient(QStringLiteral("org.tamso.TestGame"), {QStringLiteral("--fullscreen")});
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(focus(QStringLiteral("[app_id=\"org.tamso.TestGame\"]")));
    // The test window draws a grey 320 x 240 picture, which sway centres on the 1280 x 720 output.
    const QPoint inGame(640, 360);
    const QRgb grey = qRgb(0x80, 0x80, 0x80);
    // The picture's own alpha says nothing of what is seen.
    const auto opaque = [](QRgb rgb) { return qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); };
    const auto pixel = [&](QPoint at) {
        const std::optional<QImage> image = screenshot();
        return image && image->valid(at) ? std::optional<QRgb>(opaque(image->pixel(at))) : std::nullopt;
    };
    ASSERT_TRUE(pollUntil([&] { return pixel(inGame) == std::optional<QRgb>(grey); }, 15s, 50ms));
    ASSERT_TRUE(game->waitForLineCount(QStringLiteral("keyboard"), 1));
    const QString ctrlW = QStringLiteral("key 17 4");
    // The game has lost the keyboard and stays without it (a window that maps again may pass it back
    // for a moment).
    const auto keyboardTaken = [&] {
        return pollUntilSettled(
            [&] {
                const QStringList &lines = game->lines();
                for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
                    if (*line == QLatin1String("keyboard") || *line == QLatin1String("no keyboard"))
                        return *line == QLatin1String("no keyboard");
                }
                return false;
            },
            300ms, 15s);
    };

    auto shield = ClientProcess::shield(shieldEnvironment());
    ASSERT_TRUE(shield->start());
    // The glass card sits in the middle of the output, over the game's picture.
    EXPECT_TRUE(pollUntil([&] { return pixel(inGame).value_or(grey) != grey; }, 15s, 50ms));
    // ... and beyond it, over the black around the picture.
    EXPECT_NE(pixel(QPoint(450, 150)).value_or(qRgb(0, 0, 0)), qRgb(0, 0, 0));

    // The shield has the keyboard, while the game is still the application in front.
    ASSERT_TRUE(keyboardTaken()) << "the game kept the keyboard under the shield";
    const auto front = m_services.workspace->frontmostApplication();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->processId, game->pid());
    ASSERT_TRUE(m_services.keystrokes->sendCloseTab(game->pid()));

    // An unlock: the keyboard is the game's again, and what is typed now reaches it, but only that (keys
    // arrive in the order they are typed, so one typed under the shield would have come first).
    shield->send(QStringLiteral("unlock"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("unlocked")));
    ASSERT_TRUE(game->waitForLineCount(QStringLiteral("keyboard"), 2)) << "the keyboard did not come back";
    ASSERT_TRUE(pollUntil([&] { return m_services.keystrokes->sendCloseTab(game->pid()); }, 15s, 50ms));
    ASSERT_TRUE(game->waitForLine(ctrlW));
    EXPECT_EQ(game->lines().count(ctrlW), 1) << "a key typed under the shield reached the game";
    shield.reset();

    // The shield's close-tab action types the keystroke the moment the shield goes: it reaches the app.
    shield = ClientProcess::shield(shieldEnvironment());
    ASSERT_TRUE(shield->start());
    ASSERT_TRUE(keyboardTaken());
    shield->send(QStringLiteral("close tab"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("closed tab")));
    EXPECT_TRUE(game->waitForLineCount(ctrlW, 2)) << "the close-tab keystroke was lost";
    shield.reset();

    // A hard session closes the blocked tab itself while the shield stays: that keystroke reaches the
    // app, the user's keys just before and after it do not, and the shield keeps the keyboard.
    shield = ClientProcess::shield(shieldEnvironment());
    ASSERT_TRUE(shield->start());
    ASSERT_TRUE(keyboardTaken());
    ASSERT_TRUE(m_services.keystrokes->sendCloseTab(game->pid()));
    shield->send(QStringLiteral("close tab under the shield"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("closed tab under the shield")));
    EXPECT_TRUE(game->waitForLineCount(ctrlW, 3)) << "the close-tab keystroke was lost under the shield";
    EXPECT_TRUE(keyboardTaken()) << "the shield let go of the keyboard";
    ASSERT_TRUE(m_services.keystrokes->sendCloseTab(game->pid()));
    const qsizetype keyboardLines = game->lines().count(QStringLiteral("keyboard"));
    shield->send(QStringLiteral("unlock"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("unlocked")));
    ASSERT_TRUE(game->waitForLineCount(QStringLiteral("keyboard"), keyboardLines + 1))
        << "the keyboard did not come back";
    ASSERT_TRUE(pollUntil([&] { return m_services.keystrokes->sendCloseTab(game->pid()); }, 15s, 50ms));
    ASSERT_TRUE(game->waitForLineCount(ctrlW, 4));
    EXPECT_EQ(game->lines().count(ctrlW), 4) << "a key typed under the shield reached the game";
    shield.reset();

    // A new shield, and the compositor's focus switch (as a key binding runs it) to another window: no
    // grab holds the keyboard, the tracker sees the switch, and the other window gets the keys.
    shield = ClientProcess::shield(shieldEnvironment());
    ASSERT_TRUE(shield->start());
    ASSERT_TRUE(keyboardTaken());
    ASSERT_TRUE(focus(QStringLiteral("[app_id=\"org.tamso.TestOther\"]")));
    ASSERT_TRUE(pollUntil(
        [&] {
            const auto now = m_services.workspace->frontmostApplication();
            return now && now->processId == other->pid();
        },
        15s, 20ms));
    ASSERT_TRUE(pollUntil([&] { return m_services.keystrokes->sendCloseTab(other->pid()); }, 15s, 50ms));
    EXPECT_TRUE(other->waitForLine(ctrlW)) << "the other window: " << other->lines().join(u'|').toStdString()
                                           << "; the game: " << game->lines().join(u'|').toStdString();
}

// An X11 app under the shield (through XWayland) gets no keys either: the compositor hands them to
// XWayland, where the X server's input focus is the shield's. Typed both ways: through the compositor,
// and as letters straight into XWayland (xdotool), which tell the keys before and after the unlock apart.
TEST_F(WlrootsSessionTest, TheShieldOverAnXWaylandAppTakesItsKeysUntilItGoes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const auto type = [&](const QString &text) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(xwaylandEnvironment());
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("type"), text});
        return xdotool.waitForFinished(15000) && xdotool.exitCode() == 0;
    };
    auto game = xwaylandClient(QStringLiteral("TamsoXGame"));
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(pollUntil(
        [&] {
            const auto front = m_services.workspace->frontmostApplication();
            return focus(QStringLiteral("[class=\"TamsoXGame\"]")) && front && front->processId == game->pid();
        },
        15s, 50ms));
    const QString ctrlW = QStringLiteral("key ctrl+w");
    // The game has the keyboard before the shield comes.
    ASSERT_TRUE(pollUntil([&] { return m_services.keystrokes->sendCloseTab(game->pid()); }, 15s, 50ms));
    ASSERT_TRUE(game->waitForLineCount(ctrlW, 1));

    const auto shieldProcess = ClientProcess::shield(shieldEnvironment());
    ClientProcess &shield = *shieldProcess;
    ASSERT_TRUE(shield.start());
    const auto front = m_services.workspace->frontmostApplication();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->processId, game->pid());
    ASSERT_TRUE(m_services.keystrokes->sendCloseTab(game->pid()));
    ASSERT_TRUE(type(QStringLiteral("a")));
    // A hard session's own close-tab keystroke passes the shield; the keys around it do not.
    shield.send(QStringLiteral("close tab under the shield"));
    ASSERT_TRUE(shield.waitForLine(QStringLiteral("closed tab under the shield")));
    EXPECT_TRUE(game->waitForLineCount(ctrlW, 2)) << "the close-tab keystroke was lost under the shield";
    ASSERT_TRUE(type(QStringLiteral("c")));

    // After the unlock the keys are the game's again (the first may come before the keyboard does).
    shield.send(QStringLiteral("unlock"));
    ASSERT_TRUE(shield.waitForLine(QStringLiteral("unlocked")));
    EXPECT_TRUE(pollUntil([&] { return type(QStringLiteral("b")) && game->waitForLine(QStringLiteral("key b"), 1s); },
                          15s, 0ms))
        << "no key reached the game after the shield went";
    EXPECT_FALSE(game->lines().contains(QStringLiteral("key a"))) << "a key typed under the shield reached the game";
    EXPECT_FALSE(game->lines().contains(QStringLiteral("key c"))) << "a key typed under the shield reached the game";
    EXPECT_EQ(game->lines().count(ctrlW), 2) << "a key typed under the shield reached the game";
}

} // namespace

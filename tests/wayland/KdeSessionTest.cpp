#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <fake-input-client-protocol.h>
#include <fcntl.h>
#include <iostream>
#include <linux/input-event-codes.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "ClientProcess.h"
#include "CompositorTest.h"
#include "PollUntil.h"
#include "QtPrinters.h"
#include "RunningCheck.h"
#include "platform/Accessibility.h"
#include "platform/InputMonitor.h"
#include "platform/Keystrokes.h"
#include "platform/Log.h"
#include "platform/Workspace.h"
#include "platform/linux/KWinScriptEndpoint.h"
#include "platform/linux/KWinWindows.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/WaylandConnection.h"

using namespace std::chrono_literals;

namespace {

const QString kKWin = QStringLiteral("org.kde.KWin");
const QString kScripting = QStringLiteral("org.kde.kwin.Scripting");
const QString kFocusPlugin = QStringLiteral("tamso-test-focus");

// Called by a focusing script just before it moves the focus: the moment the delay is measured from.
// Handled wherever QtDBus takes it in, so it keeps the time as a plain atomic number.
class MarkReceiver final : public QDBusVirtualObject
{
public:
    explicit MarkReceiver(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != QLatin1String("mark"))
            return false;
        m_markNs = m_clock.nsecsElapsed();
        connection.send(message.createReply());
        return true;
    }
    QString introspect(const QString &) const override { return {}; }

    // -1 until the next mark.
    void reset() { m_markNs = -1; }
    qint64 markNs() const { return m_markNs; }

private:
    const QElapsedTimer &m_clock;
    std::atomic<qint64> m_markNs {-1};
};

// Takes the texts scripts of the test's own send it (their one argument), wherever QtDBus takes them in.
class TextReceiver final : public QDBusVirtualObject
{
public:
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != QLatin1String("take"))
            return false;
        const QMutexLocker locker(&m_mutex);
        m_texts.append(message.arguments().value(0).toString());
        connection.send(message.createReply());
        return true;
    }
    QString introspect(const QString &) const override { return {}; }

    // The last one.
    std::optional<QString> text() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_texts.isEmpty() ? std::nullopt : std::optional<QString>(m_texts.constLast());
    }
    QStringList texts() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_texts;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_texts;
};

// The user's keyboard: KWin's fake input (which KWin grants the test program), straight to whichever
// window KWin gives the keyboard, with no check of the app's in between.
class UserKeyboard
{
public:
    explicit UserKeyboard(const QByteArray &display)
        : m_connection(display)
    {
        m_input = static_cast<org_kde_kwin_fake_input *>(m_connection.bind(&org_kde_kwin_fake_input_interface, 4));
        if (m_input) {
            org_kde_kwin_fake_input_authenticate(m_input, "tamso tests", "types as the user does");
            m_connection.roundtrip();
        }
    }
    ~UserKeyboard()
    {
        if (m_input)
            org_kde_kwin_fake_input_destroy(m_input);
        m_connection.flush();
    }
    UserKeyboard(const UserKeyboard &) = delete;
    UserKeyboard &operator=(const UserKeyboard &) = delete;

    // Ctrl+W, handled by KWin when this returns.
    bool typeCtrlW()
    {
        if (!m_input)
            return false;
        for (const auto &[code, pressed] : {std::pair {KEY_LEFTCTRL, true}, std::pair {KEY_W, true},
                                            std::pair {KEY_W, false}, std::pair {KEY_LEFTCTRL, false}}) {
            org_kde_kwin_fake_input_keyboard_key(
                m_input, code, pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        }
        return m_connection.roundtrip();
    }

private:
    WaylandConnection m_connection;
    org_kde_kwin_fake_input *m_input = nullptr;
};

// A KWin the cases run against: the variables the test script exports for it start with `variables`,
// a script it has loaded is run at `scriptPath` (with its id), it gives the X11 class TamsoXGame as
// `gameClass`, and it takes screenshots where `takesScreenshots` (KWin 6 takes them only when it
// composites with OpenGL, which a machine without a GPU, such as CI's, cannot).
struct KWinUnderTest
{
    const char *name;
    const char *variables;
    const char *scriptPath;
    const char *gameClass;
    bool takesScreenshots;
};

// Named in the test's list and its failures.
void PrintTo(const KWinUnderTest &kwin, std::ostream *out)
{
    *out << kwin.name;
}

// This system's KWin (5.27) and the one of the Debian 13 root the test script makes (6.3), which renamed
// much of what scripts and the bus see.
const KWinUnderTest KWins[] = {
    {"KWin5", "TAMSO_TEST_KWIN", "/%1", "tamsoxgame", true},
    {"KWin6", "TAMSO_TEST_KWIN6", "/Scripting/Script%1", "TamsoXGame", false},
};

// The headless KWin (with XWayland and a session bus of its own) that scripts/test.sh starts; the rest
// of the suite never sees it.
class KdeSessionTest : public CompositorTest, public ::testing::WithParamInterface<KWinUnderTest>
{
protected:
    void SetUp() override
    {
        s_kwin = &GetParam();
        if (!useCompositor(variable("WAYLAND_DISPLAY").constData(), variable("XWAYLAND_DISPLAY").constData()))
            GTEST_SKIP() << "no headless " << s_kwin->name << " in this run: "
                         << qEnvironmentVariable(variable("MISSING").constData(),
                                                 QStringLiteral("kwin_wayland is not installed or it did not start"))
                                .toStdString();
    }

    // The name of the exported variable NAME of this KWin.
    static QByteArray variable(const char *name) { return QByteArray(s_kwin->variables).append('_').append(name); }

    static QDBusConnection kwinBus()
    {
        return QDBusConnection::connectToBus(qEnvironmentVariable(variable("DBUS").constData()),
                                             QStringLiteral("tamso-kwin-test-") + QLatin1String(s_kwin->name));
    }

    inline static const KWinUnderTest *s_kwin = nullptr;

    void startPlatform()
    {
        m_platform
            = std::make_unique<LinuxPlatform>(kwinBus(), DesktopSession::fromEnvironment("wayland", m_display, "KDE"),
                                              LinuxPlatform::WaylandEndpoints {m_display, {}});
        m_services = m_platform->services();
    }

    // What KWin's output shows now, as the user would see it (KWin's screenshot service, which KWin
    // grants the test program through its desktop entry).
    static std::optional<QImage> screenshot()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return std::nullopt;
        QDBusMessage reply;
        {
            // Every copy of the pipe's writing end must be gone for its end to show.
            QDBusMessage message = QDBusMessage::createMethodCall(kKWin, QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                                  QStringLiteral("org.kde.KWin.ScreenShot2"),
                                                                  QStringLiteral("CaptureActiveScreen"));
            message << QVariantMap() << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
            ::close(fds[1]);
            reply = kwinBus().call(message, QDBus::Block, 5000);
        }
        QByteArray data;
        char buffer[65536];
        for (;;) {
            pollfd readable = {fds[0], POLLIN, 0};
            if (::poll(&readable, 1, 5000) <= 0)
                break;
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            data.append(buffer, got);
        }
        ::close(fds[0]);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
        const int width = results.value(QStringLiteral("width")).toInt();
        const int height = results.value(QStringLiteral("height")).toInt();
        const int stride = results.value(QStringLiteral("stride")).toInt();
        const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
        if (width <= 0 || height <= 0 || stride <= 0 || data.size() < qsizetype(stride) * height)
            return std::nullopt;
        return QImage(reinterpret_cast<const uchar *>(data.constData()), width, height, stride, format).copy();
    }

    static QDBusMessage callKWin(const QString &path, const QString &interface, const QString &method,
                                 const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kKWin, path, interface, method);
        message.setArguments(arguments);
        return kwinBus().call(message, QDBus::Block, 3000);
    }

    // Loads a one-line KWin script of the test's own that activates the window with this title, as a
    // click on it would (the title, one of the test's names, written in as a JSON string). With mark,
    // the script first calls mark() on the test's MarkReceiver. Returns the script's id.
    static std::optional<int> loadFocusScript(QTemporaryFile &file, const QString &title, bool mark = false)
    {
        const auto literal = [](const QString &text) {
            return QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        };
        if (!file.open())
            return std::nullopt;
        if (mark) {
            file.write("callDBus(" + literal(kwinBus().baseService())
                       + ", \"/TestMark\", \"com.tamso.mac.TestMark\", "
                         "\"mark\");\n");
        }
        // KWin 6 renamed the list and the active window; KWin 5 has neither of the new names.
        file.write("var list = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                   "for (var i = 0; i < list.length; ++i)\n"
                   "    if (list[i].caption === "
                   + literal(title)
                   + ") {\n"
                     "        if (workspace.activeWindow !== undefined) workspace.activeWindow = list[i];\n"
                     "        else workspace.activeClient = list[i];\n"
                     "    }\n");
        file.close();
        callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {kFocusPlugin});
        const QDBusMessage loaded = callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("loadScript"),
                                             {file.fileName(), kFocusPlugin});
        if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().value(0).toInt() < 0)
            return std::nullopt;
        return loaded.arguments().value(0).toInt();
    }

    // KWin's windows from the bottom to the top, each as "pid x y width height", as a script of the
    // test's own reads them; nothing when KWin did not run it.
    static std::optional<QStringList> stackingOrder()
    {
        TextReceiver receiver;
        if (!kwinBus().registerVirtualObject(QStringLiteral("/TestStack"), &receiver))
            return std::nullopt;
        const auto unregister = qScopeGuard([] { kwinBus().unregisterObject(QStringLiteral("/TestStack")); });
        const QString plugin = QStringLiteral("tamso-test-stack");
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tamso-kwin-stack-XXXXXX.js"));
        if (!file.open())
            return std::nullopt;
        file.write("var order = workspace.stackingOrder, lines = [];\n"
                   "for (var i = 0; i < order.length; ++i) {\n"
                   "    var g = order[i].frameGeometry;\n"
                   "    lines.push([order[i].pid, g.x, g.y, g.width, g.height].join(\" \"));\n"
                   "}\n"
                   "callDBus(\""
                   + kwinBus().baseService().toLatin1()
                   + "\", \"/TestStack\", \"com.tamso.mac.TestStack\", \"take\", lines.join(\"\\n\"));\n");
        file.close();
        callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {plugin});
        const QDBusMessage loaded = callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("loadScript"),
                                             {file.fileName(), plugin});
        if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().value(0).toInt() < 0)
            return std::nullopt;
        kwinBus().call(runCall(loaded.arguments().value(0).toInt()), QDBus::Block, 15000);
        pollUntil([&] { return receiver.text().has_value(); }, 5s, 10ms);
        callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {plugin});
        if (!receiver.text())
            return std::nullopt;
        return receiver.text()->split(u'\n');
    }

    // Whether KWin stacks a window of process `over` above every window of process `under`, covering
    // the whole 1280 x 800 output.
    static bool coversOutput(qint64 over, qint64 under)
    {
        const std::optional<QStringList> order = stackingOrder();
        if (!order)
            return false;
        qsizetype top = -1;
        qsizetype below = -1;
        for (qsizetype i = 0; i < order->size(); ++i) {
            const QStringList fields = order->at(i).split(u' ');
            if (fields.size() != 5)
                continue;
            if (fields.at(0).toLongLong() == under)
                below = i;
            if (fields.at(0).toLongLong() == over && fields.at(1).toDouble() <= 0 && fields.at(2).toDouble() <= 0
                && fields.at(3).toDouble() >= 1280 && fields.at(4).toDouble() >= 800)
                top = i;
        }
        return below >= 0 && top > below;
    }

    static QDBusMessage runCall(int id)
    {
        QDBusMessage message
            = QDBusMessage::createMethodCall(kKWin, QString::fromLatin1(s_kwin->scriptPath).arg(id),
                                             QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"));
        return message;
    }

    // Activates the window with this title; returns once KWin has done it.
    static bool activate(const QString &title)
    {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tamso-kwin-focus-XXXXXX.js"));
        const std::optional<int> id = loadFocusScript(file, title);
        if (!id)
            return false;
        const QDBusMessage ran = kwinBus().call(runCall(*id), QDBus::Block, 15000);
        callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {kFocusPlugin});
        return ran.type() == QDBusMessage::ReplyMessage;
    }

    bool isFront(qint64 pid) const
    {
        const auto front = m_services.workspace->frontmostApplication();
        return front && front->processId == pid;
    }

    // The app's environment in this KWin's session, its session bus KWin's.
    QProcessEnvironment shieldEnvironment() const
    {
        QProcessEnvironment environment = appEnvironment();
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           qEnvironmentVariable(variable("DBUS").constData()));
        return environment;
    }
};

TEST_P(KdeSessionTest, ActivationsOfWaylandAndXWaylandWindowsReachTheTrackerInOrder)
{
    startPlatform();
    ASSERT_EQ(m_platform->session().tracking(), DesktopSession::Tracking::KWinScript);
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    auto video = waylandClient(QStringLiteral("org.tamso.TestVideo"));
    auto game = xwaylandClient(QStringLiteral("TamsoXGame"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(video->start());
    ASSERT_TRUE(game->start());

    // Every window shows up once, with its process. KWin 5 gives X11 classes in lower case; an entry is
    // still found for them, as the index matches classes ignoring case.
    ASSERT_TRUE(pollUntil([&] { return m_services.workspace->runningApplications().size() >= 3; }, 15s, 20ms));
    for (const auto &[id, pid] : {std::pair {QStringLiteral("org.tamso.TestChat"), chat->pid()},
                                  std::pair {QStringLiteral("org.tamso.TestVideo"), video->pid()},
                                  std::pair {QString::fromLatin1(s_kwin->gameClass), game->pid()}}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(listsApplication(*m_services.workspace, id, pid));
    }

    // KWin activates a new window once it maps, the X11 one's a moment after its "ready": the steps
    // start from a known front.
    // It must stay there: a window still being mapped may take the focus once more.
    ASSERT_TRUE(pollUntil(
        [&] {
            return activate(QStringLiteral("TamsoXGame window"))
                && pollUntilSettled([&] { return isFront(game->pid()); }, 300ms, 2s);
        },
        20s, 0ms))
        << "the game window did not stay in front";
    QElapsedTimer clock;
    clock.start();
    MarkReceiver marks(clock);
    ASSERT_TRUE(kwinBus().registerVirtualObject(QStringLiteral("/TestMark"), &marks));
    QList<RunningApplication> activated;
    QList<qint64> delaysUs;
    QObject::connect(m_services.workspace, &Workspace::applicationActivated, m_services.workspace,
                     [&](const RunningApplication &app) {
                         delaysUs << (marks.markNs() < 0 ? -1 : (clock.nsecsElapsed() - marks.markNs()) / 1000);
                         activated << app;
                     });
    struct Step
    {
        QString title;
        QString bundleId;
        qint64 pid;
    };
    const QList<Step> steps = {
        {QStringLiteral("org.tamso.TestChat window"), QStringLiteral("org.tamso.TestChat"), chat->pid()},
        {QStringLiteral("org.tamso.TestVideo window"), QStringLiteral("org.tamso.TestVideo"), video->pid()},
        {QStringLiteral("TamsoXGame window"), QString::fromLatin1(s_kwin->gameClass), game->pid()},
    };
    // Round after round, for a measure of the delay.
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        for (const Step &step : steps) {
            SCOPED_TRACE(step.title.toStdString());
            QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tamso-kwin-focus-XXXXXX.js"));
            const std::optional<int> id = loadFocusScript(file, step.title, true);
            ASSERT_TRUE(id.has_value());
            const qsizetype before = activated.size();
            marks.reset();
            // Not waited for: the mark and the report are each taken the moment they arrive.
            kwinBus().asyncCall(runCall(*id), 15000);
            QEventLoop loop;
            const QMetaObject::Connection quit
                = QObject::connect(m_services.workspace, &Workspace::applicationActivated, &loop, &QEventLoop::quit);
            QTimer::singleShot(20s, &loop, &QEventLoop::quit);
            loop.exec();
            QObject::disconnect(quit);
            callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {kFocusPlugin});
            ASSERT_EQ(activated.size(), before + 1);
            EXPECT_EQ(activated.last().bundleId, step.bundleId);
            EXPECT_EQ(activated.last().processId, step.pid);
            EXPECT_TRUE(isFront(step.pid));
        }
    }
    kwinBus().unregisterObject(QStringLiteral("/TestMark"));
    std::sort(delaysUs.begin(), delaysUs.end());
    ASSERT_GE(delaysUs.first(), 0) << "a report came before KWin started moving the focus";
    std::cout << "KWin activation delay from the focus change to the signal, " << delaysUs.size()
              << " changes: fastest " << delaysUs.first() / 1000.0 << " ms, median "
              << delaysUs.at(delaysUs.size() / 2) / 1000.0 << " ms, slowest " << delaysUs.last() / 1000.0 << " ms"
              << std::endl;
}

TEST_P(KdeSessionTest, WindowsOpenAtStartAreNoLaunchesButLaterOnesAreAndTitlesAreRead)
{
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(activate(QStringLiteral("org.tamso.TestChat window")));

    // The script's first report is in by the time the platform is made, without waiting.
    startPlatform();
    QList<RunningApplication> launched;
    QObject::connect(m_services.workspace, &Workspace::applicationLaunched, m_services.workspace,
                     [&](const RunningApplication &app) { launched << app; });
    EXPECT_TRUE(isFront(chat->pid()));
    EXPECT_EQ(m_services.accessibility->focusedWindowTitle(),
              std::optional(QStringLiteral("org.tamso.TestChat window")));

    auto video = waylandClient(QStringLiteral("org.tamso.TestVideo"));
    ASSERT_TRUE(video->start());
    ASSERT_TRUE(pollUntil([&] { return !launched.isEmpty(); }, 15s, 20ms));
    EXPECT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.first().bundleId, QStringLiteral("org.tamso.TestVideo"));
    EXPECT_EQ(launched.first().processId, video->pid());
}

TEST_P(KdeSessionTest, IdleGrowsAndAKeyResetsIt)
{
    startPlatform();
    ASSERT_NE(m_platform->session().idle(), DesktopSession::Idle::X11);
    // KWin 6 is read through the standard idle protocol (ext-idle-notify).
    if (QLatin1String(s_kwin->name) == QLatin1String("KWin6")) {
        EXPECT_EQ(m_platform->session().idle(), DesktopSession::Idle::ExtIdleNotifier);
    }
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(activate(QStringLiteral("org.tamso.TestChat window")));
    // Nobody types in a headless session: idleness starts at once and grows in real time.
    ASSERT_TRUE(pollUntil([&] { return m_services.input->secondsSinceLastInput() >= 1.5; }, 15s, 50ms));
    const double earlier = m_services.input->secondsSinceLastInput();
    ASSERT_TRUE(pollUntil([&] { return m_services.input->secondsSinceLastInput() >= earlier + 0.2; }, 15s, 50ms));

    ASSERT_TRUE(pollUntil([&] { return m_services.keystrokes->sendCloseTab(chat->pid()); }, 15s, 50ms));
    ASSERT_TRUE(chat->waitForLine(QStringLiteral("key 17 4")));
    EXPECT_TRUE(pollUntil([&] { return m_services.input->secondsSinceLastInput() == 0.0; }, 15s, 10ms));
}

TEST_P(KdeSessionTest, CtrlWReachesOnlyTheActiveBrowser)
{
    startPlatform();
    ASSERT_EQ(m_platform->session().closeTab(), DesktopSession::CloseTab::KdeFakeInput)
        << "KWin did not offer its fake input to the test program (its desktop entry)";
    auto browser = waylandClient(QStringLiteral("org.tamso.TestBrowser"));
    auto other = waylandClient(QStringLiteral("org.tamso.TestOther"));
    ASSERT_TRUE(browser->start());
    ASSERT_TRUE(other->start());
    ASSERT_TRUE(activate(QStringLiteral("org.tamso.TestOther window")));
    ASSERT_TRUE(pollUntil([&] { return isFront(other->pid()); }, 15s, 20ms));

    // The browser is behind: nothing is typed, into it or into the window in front.
    EXPECT_FALSE(m_services.keystrokes->sendCloseTab(browser->pid()));
    EXPECT_FALSE(m_services.keystrokes->sendCloseTab(0));

    // Asked the moment KWin has moved the focus, before this process heard of it: the keystroke
    // catches up first and goes to the browser.
    ASSERT_TRUE(activate(QStringLiteral("org.tamso.TestBrowser window")));
    EXPECT_TRUE(m_services.keystrokes->sendCloseTab(browser->pid()));
    // W (evdev 17) with Control held (Control's bit in KWin's keymap).
    ASSERT_TRUE(browser->waitForLine(QStringLiteral("key 17 4")));
    pollUntil([] { return false; }, 200ms, 20ms);
    for (const QString &line : other->lines())
        EXPECT_FALSE(line.startsWith(QLatin1String("key "))) << line.toStdString();
}

TEST_P(KdeSessionTest, HideAndTerminateReachOnlyTheApplicationsWindows)
{
    startPlatform();
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    auto other = waylandClient(QStringLiteral("org.tamso.TestOther"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(other->start());
    ASSERT_TRUE(pollUntil([&] { return m_services.workspace->runningApplications().size() >= 2; }, 15s, 20ms));
    const auto appOf = [&](qint64 pid) {
        const QList<RunningApplication> running = m_services.workspace->runningApplications();
        const auto app = std::find_if(running.cbegin(), running.cend(),
                                      [&](const RunningApplication &candidate) { return candidate.processId == pid; });
        return app == running.cend() ? RunningApplication() : *app;
    };
    const RunningApplication target = appOf(chat->pid());
    const RunningApplication otherApp = appOf(other->pid());
    ASSERT_EQ(target.bundleId, QStringLiteral("org.tamso.TestChat"));
    // Seen with another process: refused.
    RunningApplication stale = target;
    stale.processId = other->pid();
    EXPECT_FALSE(m_services.workspace->terminate(stale));

    // Hidden (minimised), the application in front gives way to the other one.
    ASSERT_TRUE(activate(QStringLiteral("org.tamso.TestOther window")));
    ASSERT_TRUE(pollUntil([&] { return isFront(other->pid()); }, 15s, 20ms));
    EXPECT_TRUE(m_services.workspace->hide(otherApp));
    EXPECT_TRUE(pollUntil([&] { return isFront(chat->pid()); }, 15s, 20ms));

    EXPECT_TRUE(m_services.workspace->terminate(target));
    EXPECT_TRUE(chat->waitForLine(QStringLiteral("close")));
    EXPECT_TRUE(chat->waitForExit());
    EXPECT_FALSE(other->lines().contains(QStringLiteral("close")));
}

// What a user sees and types while the app's shield covers a full-screen Wayland app: the shield over
// the whole output, keys that go to the shield and not to the app (which the app's tracker still sees in
// front), the hard session's own close-tab keystroke passing, KWin's focus switch still leading to
// another window, and the keyboard back with the app once the shield goes. The shield's process is the
// app here (its tracker, its KWin script), so this one only looks and types.
TEST_P(KdeSessionTest, TheShieldOverAFullScreenWaylandAppTakesItsKeysUntilItGoes)
{
    auto other = waylandClient(QStringLiteral("org.tamso.TestOther"));
    ASSERT_TRUE(other->start());
    auto game = waylandClient(QStringLiteral("org.tamso.TestGame"), {QStringLiteral("--fullscreen")});
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(activate(QStringLiteral("org.tamso.TestGame window")));
    // The test window draws a grey 320 x 240 picture in the top left corner of the 1280 x 800 output.
    const QPoint inGame(160, 120);
    const QRgb grey = qRgb(0x80, 0x80, 0x80);
    const auto pixel = [&](QPoint at) {
        const std::optional<QImage> image = screenshot();
        if (!image || !image->valid(at))
            return std::optional<QRgb>();
        const QRgb rgb = image->pixel(at);
        return std::optional<QRgb>(qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)));
    };
    if (s_kwin->takesScreenshots) {
        ASSERT_TRUE(pollUntil([&] { return pixel(inGame) == std::optional<QRgb>(grey); }, 15s, 50ms))
            << "KWin's screenshot service did not show the game";
    }
    UserKeyboard keyboard(m_display);
    const QString ctrlW = QStringLiteral("key 17 4");
    ASSERT_TRUE(keyboard.typeCtrlW());
    ASSERT_TRUE(game->waitForLineCount(ctrlW, 1)) << "the game did not have the keyboard before the shield";

    auto shield = ClientProcess::shield(shieldEnvironment());
    ASSERT_TRUE(shield->start());
    // The shield's dimmed backdrop lies over the whole output, the game's picture included; where KWin
    // takes no screenshots, its stacking order (which KWin 6 gives scripts) shows the shield over the game
    // across the whole output.
    if (s_kwin->takesScreenshots) {
        EXPECT_TRUE(pollUntil([&] { return pixel(inGame).value_or(grey) != grey; }, 15s, 50ms));
    } else {
        EXPECT_TRUE(pollUntil([&] { return coversOutput(shield->pid(), game->pid()); }, 15s, 50ms))
            << stackingOrder().value_or(QStringList {QStringLiteral("(no stacking order)")}).join(u'\n').toStdString();
    }

    // The shield has the keyboard, while the game is still the application in front; what the user types
    // does not reach the game, but the hard session's own close-tab keystroke does.
    ASSERT_TRUE(keyboardTakenFrom(*game)) << "the game kept the keyboard under the shield";
    EXPECT_TRUE(isFrontFor(*shield, game->pid())) << shield->lines().join(u'|').toStdString();
    ASSERT_TRUE(keyboard.typeCtrlW());
    shield->send(QStringLiteral("close tab under the shield"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("closed tab under the shield")));
    EXPECT_TRUE(game->waitForLineCount(ctrlW, 2))
        << "the close-tab keystroke was lost under the shield: " << game->lines().join(u'|').toStdString();
    EXPECT_TRUE(keyboardTakenFrom(*game)) << "the shield let go of the keyboard";
    ASSERT_TRUE(keyboard.typeCtrlW());
    // Switched to the game itself (Alt+Tab landing on it again), the shield takes the keyboard back.
    ASSERT_TRUE(activate(QStringLiteral("org.tamso.TestGame window")));
    EXPECT_TRUE(keyboardTakenFrom(*game)) << "switching to the game gave it the keyboard under the shield";
    ASSERT_TRUE(keyboard.typeCtrlW());

    // An unlock: the keyboard is the game's again, and what is typed now reaches it, but only that (keys
    // arrive in the order they are typed, so one typed under the shield would have come first).
    const qsizetype keyboardLines = game->lines().count(QStringLiteral("keyboard"));
    shield->send(QStringLiteral("unlock"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("unlocked")));
    ASSERT_TRUE(game->waitForLineCount(QStringLiteral("keyboard"), keyboardLines + 1))
        << "the keyboard did not come back";
    ASSERT_TRUE(keyboard.typeCtrlW());
    ASSERT_TRUE(game->waitForLineCount(ctrlW, 3));
    EXPECT_EQ(game->lines().count(ctrlW), 3) << "a key typed under the shield reached the game";
    EXPECT_FALSE(shield->lines().contains(QStringLiteral("front %1").arg(shield->pid())))
        << "the app's tracker saw its own window in front: " << shield->lines().join(u'|').toStdString();
    shield.reset();

    // The shield's close-tab action types the keystroke the moment the shield goes: it reaches the app.
    shield = ClientProcess::shield(shieldEnvironment());
    ASSERT_TRUE(shield->start());
    ASSERT_TRUE(keyboardTakenFrom(*game));
    shield->send(QStringLiteral("close tab"));
    ASSERT_TRUE(shield->waitForLine(QStringLiteral("closed tab")));
    EXPECT_TRUE(game->waitForLineCount(ctrlW, 4)) << "the close-tab keystroke was lost";
    shield.reset();

    // An app that dies under its shield leaves no window holding the keyboard.
    shield = ClientProcess::shield(shieldEnvironment());
    ASSERT_TRUE(shield->start());
    ASSERT_TRUE(keyboardTakenFrom(*game));
    const qsizetype beforeCrash = game->lines().count(QStringLiteral("keyboard"));
    shield->kill();
    ASSERT_TRUE(game->waitForLineCount(QStringLiteral("keyboard"), beforeCrash + 1))
        << "the keyboard did not come back after the app died";
    ASSERT_TRUE(keyboard.typeCtrlW());
    ASSERT_TRUE(game->waitForLineCount(ctrlW, 5));
    shield.reset();

    // A new shield, and KWin's focus switch (as Alt+Tab runs it) to another window: no grab holds the
    // keyboard, the app's tracker sees the switch, and the other window gets the keys.
    shield = ClientProcess::shield(shieldEnvironment());
    ASSERT_TRUE(shield->start());
    ASSERT_TRUE(keyboardTakenFrom(*game));
    ASSERT_TRUE(activate(QStringLiteral("org.tamso.TestOther window")));
    EXPECT_TRUE(shield->waitForLine(QStringLiteral("front %1").arg(other->pid())))
        << "the switch was not reported: " << shield->lines().join(u'|').toStdString();
    ASSERT_TRUE(pollUntil([&] { return keyboard.typeCtrlW() && other->waitForLine(ctrlW, 1s); }, 15s, 0ms))
        << "the other window: " << other->lines().join(u'|').toStdString()
        << "; the game: " << game->lines().join(u'|').toStdString();
    EXPECT_EQ(game->lines().count(ctrlW), 5) << "a key typed after the switch reached the game";
}

// An X11 app under the shield (through XWayland) gets no keys either: KWin sets XWayland's input focus
// to the shield's window. Typed as letters straight into XWayland (xdotool), which tell the keys before
// and after the unlock apart.
TEST_P(KdeSessionTest, TheShieldOverAnXWaylandAppTakesItsKeysUntilItGoes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    auto game = xwaylandClient(QStringLiteral("TamsoXGame"));
    ASSERT_TRUE(game->start());
    const QString gameWindow = game->lines().constFirst().section(u' ', 1);
    ASSERT_TRUE(pollUntil(
        [&] { return activate(QStringLiteral("TamsoXGame window")) && xwaylandFocus() == gameWindow; }, 15s, 50ms));
    expectTheShieldToHoldTheKeysOf(*game, shieldEnvironment(),
                                   [&](ClientProcess &shield) { return isFrontFor(shield, game->pid()); });
}

TEST_P(KdeSessionTest, WithoutOurScriptTheX11LayerServesAndTheUserIsTold)
{
    // The suite's own session bus has no KWin to run the script.
    LinuxPlatform platform(QDBusConnection::sessionBus(), DesktopSession::fromEnvironment("wayland", m_display, "KDE"),
                           LinuxPlatform::WaylandEndpoints {m_display, {}});
    EXPECT_EQ(platform.services().workspace, &platform.workspace());
    EXPECT_TRUE(platform.warnIfWaylandSession());
}

TEST_P(KdeSessionTest, OnlyKWinMayReportWindowsOrFetchRequests)
{
    KWinWindows windows(kwinBus(), KWinWindows::installedScript());
    ASSERT_TRUE(windows.isAvailable());
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(pollUntil([&] { return windows.active().processId == chat->pid(); }, 15s, 20ms));
    const QList<CompositorWindows::Window> before = windows.windows();

    // Another client of the same bus, calling as the script does.
    QDBusConnection intruder
        = QDBusConnection::connectToBus(qEnvironmentVariable(variable("DBUS").constData()),
                                        QStringLiteral("tamso-kwin-intruder-") + QLatin1String(s_kwin->name));
    ASSERT_TRUE(intruder.isConnected());
    const QString forged = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
    // Even the right token would not help it; it can only guess one.
    const QString guess = QStringLiteral("00000000000000000000000000000000");
    struct Call
    {
        const char *name;
        QString method;
        QVariantList arguments;
    };
    const Call calls[] = {
        {"a window of its own",
         QStringLiteral("windowAdded"),
         {guess, forged, QStringLiteral("org.tamso.Forged"), QString(), QStringLiteral("Forged"), QStringLiteral("1")}},
        {"its window activated", QStringLiteral("windowActivated"), {guess, forged}},
        {"nothing active", QStringLiteral("windowActivated"), {guess, QString()}},
        {"a window retitled",
         QStringLiteral("windowChanged"),
         {guess, QStringLiteral("{any}"), QString(), QString(), QStringLiteral("Forged")}},
        {"our requests", QStringLiteral("takeRequests"), {guess}},
    };
    for (const Call &call : calls) {
        SCOPED_TRACE(call.name);
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(KWinScriptEndpoint::Service),
                                                              QLatin1String(KWinScriptEndpoint::Path),
                                                              QStringLiteral("com.tamso.mac.KWinScript"), call.method);
        message.setArguments(call.arguments);
        QDBusPendingCall pending = intruder.asyncCall(message, 3000);
        ASSERT_TRUE(pollUntil([&] { return pending.isFinished(); }, 15s, 10ms));
        EXPECT_TRUE(pending.isError());
        EXPECT_EQ(pending.error().type(), QDBusError::AccessDenied);
    }
    ASSERT_TRUE(windows.catchUp());
    const QList<CompositorWindows::Window> after = windows.windows();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after.at(i).id, before.at(i).id);
        EXPECT_EQ(after.at(i).title, before.at(i).title);
    }
    EXPECT_EQ(windows.active().processId, chat->pid());
}

TEST_P(KdeSessionTest, AnotherScriptInKWinCannotSpeakForOurs)
{
    KWinWindows windows(kwinBus(), KWinWindows::installedScript());
    ASSERT_TRUE(windows.isAvailable());
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    ASSERT_TRUE(pollUntil([&] { return windows.active().processId == chat->pid(); }, 15s, 20ms));

    // Loaded by some other process of the session, it calls out on KWin's own connection, as ours does:
    // as our script once did, and with a guessed token.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tamso-kwin-foreign-XXXXXX.js"));
    ASSERT_TRUE(file.open());
    file.write(
        "var s = \"com.tamso.mac.KWinScript\", p = \"/KWinScript\", i = s;\n"
        "var guess = \"00000000000000000000000000000000\";\n"
        "callDBus(s, p, i, \"windowAdded\", \"{forged}\", \"org.tamso.Forged\", \"\", \"Forged\", \"1\");\n"
        "callDBus(s, p, i, \"windowActivated\", \"{forged}\");\n"
        "callDBus(s, p, i, \"windowAdded\", guess, \"{forged2}\", \"org.tamso.Forged\", \"\", \"Forged\", \"1\");\n"
        "callDBus(s, p, i, \"windowActivated\", guess, \"{forged2}\");\n");
    file.close();
    const QString plugin = QStringLiteral("tamso-test-foreign");
    callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {plugin});
    const QDBusMessage loaded
        = callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("loadScript"), {file.fileName(), plugin});
    ASSERT_EQ(loaded.type(), QDBusMessage::ReplyMessage) << loaded.errorMessage().toStdString();
    const int id = loaded.arguments().value(0).toInt();
    ASSERT_GE(id, 0);
    const QDBusMessage ran = kwinBus().call(runCall(id), QDBus::Block, 3000);
    callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {plugin});
    ASSERT_EQ(ran.type(), QDBusMessage::ReplyMessage) << ran.errorMessage().toStdString();

    ASSERT_TRUE(windows.catchUp());
    for (const CompositorWindows::Window &window : windows.windows())
        EXPECT_NE(window.title, QStringLiteral("Forged")) << "a forged window was taken in";
    EXPECT_EQ(windows.active().processId, chat->pid()) << "a forged activation was taken in";
}

TEST_P(KdeSessionTest, OurScriptUnloadedByAnotherProcessIsLoadedAgain)
{
    QStringList lines;
    Log::setSinkForTesting([&lines](Log::Channel, const QString &line) { lines.append(line); });
    KWinWindows windows(kwinBus(), KWinWindows::installedScript());
    ASSERT_TRUE(windows.isAvailable());
    const auto isLoaded = [] {
        const QDBusMessage reply = callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("isScriptLoaded"),
                                            {QLatin1String(KWinWindows::PluginName)});
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    };
    ASSERT_TRUE(isLoaded());

    // Any process of the session may do this.
    callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"),
             {QLatin1String(KWinWindows::PluginName)});
    const QString told = QStringLiteral("TamsoMac: the KWin window script was unloaded; loading it again");
    const bool noticed = pollUntil([&] { return lines.contains(told); }, 10s, 50ms);
    Log::setSinkForTesting({});
    ASSERT_TRUE(noticed) << "no log line of the reload; lines: " << lines.join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(pollUntil([&] { return isLoaded() && windows.isAvailable(); }, 10s, 50ms))
        << "the script did not come back";

    // And it reports again.
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    EXPECT_TRUE(pollUntil([&] { return windows.active().processId == chat->pid(); }, 15s, 20ms))
        << "no report from the script loaded again";
}

// KWin numbers a script it loads by how many it holds, so after any unload the number it gives ours can
// be one that another script still has. Ours must run, and never another program's, whatever scripts
// came and went before ours and after it.
TEST_P(KdeSessionTest, OurScriptRunsWhateverOtherScriptsCameAndWent)
{
    TextReceiver runs;
    ASSERT_TRUE(kwinBus().registerVirtualObject(QStringLiteral("/TestRuns"), &runs));
    const auto unregister = qScopeGuard([] { kwinBus().unregisterObject(QStringLiteral("/TestRuns")); });
    const auto unload = [](const QString &plugin) {
        callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {plugin});
    };
    // Another program's scripts, loaded for it to run later; each one run says so.
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    QStringList others;
    const auto unloadOthers = qScopeGuard([&] {
        for (const QString &plugin : std::as_const(others))
            unload(plugin);
    });
    const auto loadOther = [&](const QString &name) {
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tamso-kwin-other-XXXXXX.js"));
        if (!file->open())
            return false;
        file->write("callDBus(\"" + kwinBus().baseService().toLatin1()
                    + "\", \"/TestRuns\", \"com.tamso.mac.TestRuns\", \"take\", \"" + name.toLatin1() + "\");\n");
        file->close();
        const QString plugin = QStringLiteral("tamso-test-other-") + name;
        unload(plugin);
        const QDBusMessage loaded = callKWin(QStringLiteral("/Scripting"), kScripting, QStringLiteral("loadScript"),
                                             {file->fileName(), plugin});
        files.push_back(std::move(file));
        others.append(plugin);
        return loaded.type() == QDBusMessage::ReplyMessage && loaded.arguments().value(0).toInt() >= 0;
    };

    // Before ours: two loaded and the first unloaded, so the number KWin hands out next is the second's.
    ASSERT_TRUE(loadOther(QStringLiteral("first")));
    ASSERT_TRUE(loadOther(QStringLiteral("second")));
    unload(QStringLiteral("tamso-test-other-first"));
    KWinWindows windows(kwinBus(), KWinWindows::installedScript());
    ASSERT_TRUE(windows.isAvailable());
    auto chat = waylandClient(QStringLiteral("org.tamso.TestChat"));
    ASSERT_TRUE(chat->start());
    EXPECT_TRUE(pollUntil([&] { return windows.active().processId == chat->pid(); }, 15s, 20ms))
        << "our script did not report";

    // After ours: another program loads a script and unloads ours, so the number KWin hands out next is
    // that script's.
    ASSERT_TRUE(loadOther(QStringLiteral("third")));
    unload(QLatin1String(KWinWindows::PluginName));
    auto video = waylandClient(QStringLiteral("org.tamso.TestVideo"));
    ASSERT_TRUE(video->start());
    EXPECT_TRUE(pollUntil([&] { return windows.active().processId == video->pid(); }, 20s, 20ms))
        << "our script loaded again did not report";
    EXPECT_EQ(runs.texts(), QStringList()) << "another program's script was run";
}

// The line that gives our copy of the script its token must leave the script's "use strict" in force.
TEST_P(KdeSessionTest, OurCopyOfTheScriptStaysStrict)
{
    TextReceiver receiver;
    ASSERT_TRUE(kwinBus().registerVirtualObject(QStringLiteral("/TestStrict"), &receiver));
    const auto unregister = qScopeGuard([] { kwinBus().unregisterObject(QStringLiteral("/TestStrict")); });
    // Begins as ours does: comments, then the directive. A plain function's `this` is undefined in
    // strict code only.
    QTemporaryFile script(QDir::tempPath() + QStringLiteral("/tamso-kwin-strict-XXXXXX.js"));
    ASSERT_TRUE(script.open());
    script.write("// Reports whether it runs as strict code, and whether it has its token.\n"
                 "\"use strict\";\n"
                 "callDBus(\""
                 + kwinBus().baseService().toLatin1()
                 + "\", \"/TestStrict\", \"com.tamso.mac.TestStrict\", \"take\",\n"
                   "         (function () { return this === undefined ? \"strict\" : \"sloppy\"; })()\n"
                   "         + \" \" + typeof token);\n");
    script.close();
    KWinWindows windows(kwinBus(), script.fileName());
    ASSERT_TRUE(windows.isAvailable());
    ASSERT_TRUE(pollUntil([&] { return receiver.text().has_value(); }, 15s, 20ms)) << "the script did not run";
    EXPECT_EQ(receiver.text(), QStringLiteral("strict string"));
}

INSTANTIATE_TEST_SUITE_P(KWins, KdeSessionTest, ::testing::ValuesIn(KWins),
                         [](const ::testing::TestParamInfo<KWinUnderTest> &kwin) { return kwin.param.name; });

} // namespace

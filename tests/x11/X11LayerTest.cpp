#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include <xcb/xtest.h>

#include "TestWindowProcess.h"
#include "XdgApplicationsTest.h"
#include "platform/linux/ActiveWindowWatcher.h"
#include "platform/linux/AppIdentity.h"
#include "platform/linux/CloseTabKeystroke.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/DesktopNotifications.h"
#include "platform/linux/ProcessIdentity.h"
#include "platform/linux/ProcessTerminator.h"
#include "platform/linux/ProcessWindowObserver.h"
#include "platform/linux/ShieldWindowSupport.h"
#include "platform/linux/X11Input.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/X11WindowActions.h"
#include "platform/linux/XcbConnection.h"

using namespace std::chrono_literals;

namespace {

const QString kChatEntry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Telegram Desktop\n"
                                          "Exec=telegram-desktop -- %u\nIcon=telegram\nStartupWMClass=TamsoTestChat\n");
const QString kBrowserEntry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Firefox ESR\n"
                                             "Exec=/usr/lib/firefox-esr/firefox-esr %u\nStartupWMClass=TamsoTestBrowser\n");

class X11Layer : public XdgApplicationsTest
{
protected:
    void SetUp() override
    {
        XdgApplicationsTest::SetUp();
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "the x11 tests need the display that scripts/test.sh starts";
    }

    XcbConnection *x() { return XcbConnection::shared(); }
    DesktopEntryIndex *index() { return DesktopEntryIndex::shared(); }

    bool activate(const TestWindowProcess &window)
    {
        X11WindowActions::activate(x(), window.window());
        return waitUntil([&] { return X11Window::activeWindow(x()) == window.window(); });
    }
};

class ClickCatcher final : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

void fakeClick(XcbConnection *x, int px, int py)
{
    xcb_connection_t *c = x->connection();
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x->root(), int16_t(px), int16_t(py), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    x->flush();
}

} // namespace

TEST_F(X11Layer, ActivationsArriveInOrderWithTheirAppsAndSkipNoneAndRepeats)
{
    writeDesktopEntry(QStringLiteral("org.telegram.desktop"), kChatEntry);
    writeDesktopEntry(QStringLiteral("firefox-esr"), kBrowserEntry);
    TestWindowProcess chat({QStringLiteral("--class"), QStringLiteral("TamsoTestChat"), QStringLiteral("--title"),
                            QStringLiteral("Chat")});
    TestWindowProcess browser({QStringLiteral("--class"), QStringLiteral("TamsoTestBrowser"),
                               QStringLiteral("--title"), QStringLiteral("Browser")});
    ASSERT_TRUE(chat.start());
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(activate(browser));

    ActiveWindowWatcher watcher(x());
    struct Seen
    {
        AppIdentity app;
        qint64 afterMs;
    };
    QList<Seen> seen;
    QElapsedTimer sinceRequest;
    QObject::connect(&watcher, &ActiveWindowWatcher::activeWindowChanged, &watcher, [&](xcb_window_t window) {
        const std::optional<AppIdentity> app = AppIdentity::ofWindow(x(), index(), window);
        ASSERT_TRUE(app.has_value());
        seen.append({*app, sinceRequest.elapsed()});
    });

    sinceRequest.start();
    X11WindowActions::activate(x(), chat.window());
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    sinceRequest.restart();
    X11WindowActions::activate(x(), browser.window());
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));

    EXPECT_EQ(seen[0].app.bundleId, QStringLiteral("ru.keepcoder.Telegram"));
    EXPECT_EQ(seen[0].app.desktopId, QStringLiteral("org.telegram.desktop"));
    EXPECT_EQ(seen[0].app.name, QStringLiteral("Telegram Desktop"));
    EXPECT_EQ(seen[0].app.pid, chat.pid());
    EXPECT_EQ(seen[1].app.bundleId, QStringLiteral("org.mozilla.firefox"));
    EXPECT_EQ(seen[1].app.name, QStringLiteral("Firefox ESR"));
    EXPECT_EQ(seen[1].app.pid, browser.pid());
    for (const Seen &s : std::as_const(seen))
        EXPECT_LT(s.afterMs, 100) << s.app.bundleId.toStdString();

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

TEST_F(X11Layer, TitlesReadAsUtf8WithLegacyFallbackAndTheObserverHearsChanges)
{
    TestWindowProcess browser({QStringLiteral("--class"), QStringLiteral("TamsoTestBrowser"), QStringLiteral("--title"),
                               QStringLiteral("Inbox — Gmail")});
    TestWindowProcess legacy({QStringLiteral("--class"), QStringLiteral("TamsoTestLegacy"), QStringLiteral("--legacy-title"),
                              QStringLiteral("--title"), QStringLiteral("Café au lait")});
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(legacy.start());
    ASSERT_TRUE(activate(browser));
    EXPECT_EQ(X11Window(x(), X11Window::activeWindow(x())).title(), QStringLiteral("Inbox — Gmail"));
    EXPECT_EQ(X11Window(x(), legacy.window()).title(), QStringLiteral("Café au lait"));

    ActiveWindowWatcher watcher(x());
    ProcessWindowObserver observer(x(), &watcher);
    int changes = 0;
    QObject::connect(&observer, &ProcessWindowObserver::changed, &observer, [&] { ++changes; });
    observer.watch(pid_t(browser.pid()));
    // Qt writes a new window's properties again shortly after mapping it; those are no test here.
    waitUntil([] { return false; }, 300ms);
    changes = 0;

    // Another process's title is none of its business.
    legacy.send(QStringLiteral("title Other"));
    waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(changes, 0);

    browser.send(QStringLiteral("title Reddit — Mozilla Firefox"));
    ASSERT_TRUE(waitUntil([&] {
        return changes > 0 && X11Window(x(), browser.window()).title() == QStringLiteral("Reddit — Mozilla Firefox");
    }));

    observer.stop();
    changes = 0;
    browser.send(QStringLiteral("title After"));
    waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(changes, 0);
}

TEST_F(X11Layer, IdleTimeGrowsAndAKeyResetsIt)
{
    const uint8_t shift = X11Input::keycodeFor(x(), 0xffe1);
    ASSERT_NE(shift, 0);
    const auto pressShift = [&] {
        xcb_test_fake_input(x()->connection(), XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, x()->root(), 0, 0, 0);
        xcb_test_fake_input(x()->connection(), XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, x()->root(), 0, 0, 0);
        x()->flush();
    };
    pressShift();
    ASSERT_TRUE(waitUntil([&] { return X11Input::sinceLastInput(x()).value_or(1h) < 200ms; }));
    const auto first = X11Input::sinceLastInput(x());
    waitUntil([] { return false; }, 400ms);
    const auto later = X11Input::sinceLastInput(x());
    ASSERT_TRUE(first && later);
    EXPECT_GE(*later - *first, 300ms);

    pressShift();
    EXPECT_TRUE(waitUntil([&] { return X11Input::sinceLastInput(x()).value_or(1h) < *later; }));
}

TEST_F(X11Layer, IconifyHidesTheWindow)
{
    TestWindowProcess app({QStringLiteral("--class"), QStringLiteral("TamsoTestChat")});
    ASSERT_TRUE(app.start());
    ASSERT_FALSE(X11Window(x(), app.window()).isIconic());
    X11WindowActions::iconify(x(), app.window());
    EXPECT_TRUE(waitUntil([&] { return X11Window(x(), app.window()).isIconic(); }));
}

TEST_F(X11Layer, TerminateClosesPolitelyThenSignalsAndRefusesAnotherProcess)
{
    ProcessTerminator terminator(x());
    int signalled = 0;
    QObject::connect(&terminator, &ProcessTerminator::signalled, &terminator, [&] { ++signalled; });

    TestWindowProcess polite({QStringLiteral("--class"), QStringLiteral("TamsoTestChat")});
    ASSERT_TRUE(polite.start());
    const auto politeIdentity = ProcessIdentity::of(pid_t(polite.pid()));
    ASSERT_TRUE(politeIdentity.has_value());
    EXPECT_TRUE(terminator.terminate(*politeIdentity, {polite.window()}));
    EXPECT_TRUE(polite.waitForExit());
    advance(ProcessTerminator::defaultGrace);
    EXPECT_EQ(signalled, 0);

    TestWindowProcess stubborn({QStringLiteral("--class"), QStringLiteral("TamsoTestChat"),
                                QStringLiteral("--ignore-close")});
    ASSERT_TRUE(stubborn.start());
    const auto stubbornIdentity = ProcessIdentity::of(pid_t(stubborn.pid()));
    ASSERT_TRUE(stubbornIdentity.has_value());
    EXPECT_TRUE(terminator.terminate(*stubbornIdentity, {stubborn.window()}));
    EXPECT_TRUE(stubborn.waitForLine(QStringLiteral("close")));
    EXPECT_TRUE(stubborn.isRunning());
    advance(ProcessTerminator::defaultGrace);
    EXPECT_EQ(signalled, 1);
    EXPECT_TRUE(stubborn.waitForExit());

    // The id now belongs to another program: the identity kept for the app no longer matches it.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    const auto otherIdentity = ProcessIdentity::of(pid_t(other.processId()));
    ASSERT_TRUE(otherIdentity.has_value());
    const ProcessIdentity reused(otherIdentity->pid(), getuid(), stubbornIdentity->startTime(),
                                 stubbornIdentity->executable());
    EXPECT_FALSE(terminator.terminate(reused, {}));
    advance(ProcessTerminator::defaultGrace);
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
}

TEST_F(X11Layer, CloseTabKeystrokeReachesOnlyTheActiveBrowser)
{
    writeDesktopEntry(QStringLiteral("firefox-esr"), kBrowserEntry);
    TestWindowProcess browser({QStringLiteral("--class"), QStringLiteral("TamsoTestBrowser")});
    TestWindowProcess other({QStringLiteral("--class"), QStringLiteral("TamsoTestOther")});
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(other.start());

    ASSERT_TRUE(activate(browser));
    EXPECT_TRUE(CloseTabKeystroke::send(x(), index(), QStringLiteral("org.mozilla.firefox")));
    EXPECT_TRUE(browser.waitForLine(QStringLiteral("key ctrl+w")));

    ASSERT_TRUE(activate(other));
    EXPECT_FALSE(CloseTabKeystroke::send(x(), index(), QStringLiteral("org.mozilla.firefox")));
    waitUntil([] { return false; }, 300ms);
    EXPECT_FALSE(other.hasLine(QStringLiteral("key ctrl+w")));
    EXPECT_EQ(browser.lines().count(QStringLiteral("key ctrl+w")), 1);
}

TEST_F(X11Layer, NotificationReachesTheNotificationService)
{
    DesktopNotifications notifications;
    uint id = 0;
    QObject::connect(&notifications, &DesktopNotifications::delivered, &notifications, [&](uint given) { id = given; });
    notifications.notify(QStringLiteral("Tamso"), QStringLiteral("Unlock expired. Back to focus."));
    ASSERT_TRUE(waitUntil([&] { return id != 0; }, 5s));

    // dunst keeps what was closed in its history.
    QProcess::execute(QStringLiteral("dunstctl"), {QStringLiteral("close-all")});
    QProcess history;
    bool found = waitUntil([&] {
        history.start(QStringLiteral("dunstctl"), {QStringLiteral("history")});
        history.waitForFinished(2000);
        return history.readAllStandardOutput().contains("Unlock expired. Back to focus.");
    });
    EXPECT_TRUE(found);
}

TEST_F(X11Layer, ShieldStaysAboveAFullScreenWindowAndTakesTheClicksButNotTheFocus)
{
    TestWindowProcess before({QStringLiteral("--class"), QStringLiteral("TamsoTestFull"), QStringLiteral("--fullscreen")});
    ASSERT_TRUE(before.start());
    ASSERT_TRUE(activate(before));

    const std::optional<QRect> screen = ShieldWindowSupport::mainScreenGeometry();
    ASSERT_TRUE(screen.has_value());
    ClickCatcher shield;
    shield.setWindowFlags(ShieldWindowSupport::windowFlags());
    shield.setAttribute(Qt::WA_ShowWithoutActivating);
    shield.setAttribute(Qt::WA_X11DoNotAcceptFocus);
    shield.setGeometry(*screen);
    shield.show();
    ASSERT_TRUE(waitUntil([&] { return shield.windowHandle() && shield.windowHandle()->isExposed(); }));
    ShieldWindowSupport support(shield.windowHandle(), x());
    const auto shieldWindow = xcb_window_t(shield.winId());
    EXPECT_TRUE(waitUntil([&] { return ShieldWindowSupport::isTopmostShown(x(), shieldWindow); }));
    EXPECT_EQ(X11Window::activeWindow(x()), before.window());

    // A full-screen window that appears later stays below; so does another program's window that puts
    // itself on top of the stack.
    TestWindowProcess after({QStringLiteral("--class"), QStringLiteral("TamsoTestFull"), QStringLiteral("--fullscreen")});
    ASSERT_TRUE(after.start());
    ASSERT_TRUE(waitUntil([&] { return X11Window::activeWindow(x()) == after.window(); }));
    EXPECT_TRUE(waitUntil([&] { return ShieldWindowSupport::isTopmostShown(x(), shieldWindow); }));
    xcb_connection_t *c = x()->connection();
    const xcb_window_t intruder = xcb_generate_id(c);
    const uint32_t values[] = {1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, intruder, x()->root(), 0, 0, uint16_t(screen->width()),
                      uint16_t(screen->height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, intruder);
    x()->flush();
    EXPECT_TRUE(waitUntil([&] { return ShieldWindowSupport::isTopmostShown(x(), shieldWindow); }));
    EXPECT_FALSE(ShieldWindowSupport::isTopmostShown(x(), intruder));
    xcb_destroy_window(c, intruder);
    x()->flush();

    fakeClick(x(), screen->center().x(), screen->center().y());
    EXPECT_TRUE(waitUntil([&] { return shield.presses == 1; }));
    EXPECT_FALSE(after.hasLine(QStringLiteral("click %1 %2").arg(screen->center().x()).arg(screen->center().y())));
    EXPECT_EQ(X11Window::activeWindow(x()), after.window());
}

#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

#include <xcb/xtest.h>

#include "X11Fixture.h"
#include "platform/linux/ActiveWindowWatcher.h"
#include "platform/linux/AppIdentity.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/KeyDeliveryWatch.h"
#include "platform/linux/LinuxAccessibility.h"
#include "platform/linux/LinuxKeystrokes.h"
#include "platform/linux/LinuxNotifications.h"
#include "platform/linux/ProcessIdentity.h"
#include "platform/linux/ProcessTerminator.h"
#include "platform/linux/ShieldWindowSupport.h"
#include "platform/linux/X11Input.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/X11WindowActions.h"
#include "platform/linux/XcbConnection.h"

using namespace std::chrono_literals;

namespace {

class X11Layer : public X11Test
{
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

TEST_F(X11Layer, TitlesReadAsUtf8WithLegacyFallbackAndTheObserverHearsChanges)
{
    TestWindowProcess browser({QStringLiteral("--class"), QStringLiteral("TamsoTestBrowser"), QStringLiteral("--title"),
                               QStringLiteral("Inbox — Gmail")});
    TestWindowProcess legacy({QStringLiteral("--class"), QStringLiteral("TamsoTestLegacy"),
                              QStringLiteral("--legacy-title"), QStringLiteral("--title"),
                              QStringLiteral("Café au lait")});
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(legacy.start());
    ActiveWindowWatcher watcher(x());
    LinuxAccessibility accessibility(x(), &watcher);
    EXPECT_TRUE(accessibility.isProcessTrusted());

    ASSERT_TRUE(activate(browser));
    EXPECT_EQ(accessibility.focusedWindowTitle(), QStringLiteral("Inbox — Gmail"));
    ASSERT_TRUE(activate(legacy));
    EXPECT_EQ(accessibility.focusedWindowTitle(), QStringLiteral("Café au lait"));

    std::unique_ptr<AccessibilityObserver> observer = accessibility.observe(browser.pid());
    ASSERT_NE(observer, nullptr);
    QList<AccessibilityObserver::Event> events;
    QObject::connect(observer.get(), &AccessibilityObserver::eventObserved, observer.get(),
                     [&](AccessibilityObserver::Event event) { events << event; });
    // Qt writes a new window's properties again shortly after mapping it; those are no test here.
    waitUntil([] { return false; }, 300ms);
    events.clear();

    // Another process's title is none of its business.
    legacy.send(QStringLiteral("title Other"));
    waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(events.isEmpty());

    browser.send(QStringLiteral("title Reddit — Mozilla Firefox"));
    ASSERT_TRUE(waitUntil([&] {
        return events.contains(AccessibilityObserver::Event::TitleChanged)
            && X11Window(x(), browser.window()).title() == QStringLiteral("Reddit — Mozilla Firefox");
    }));
    events.clear();
    ASSERT_TRUE(activate(browser));
    EXPECT_TRUE(waitUntil([&] { return events.contains(AccessibilityObserver::Event::FocusedWindowChanged); }));

    observer.reset();
    browser.send(QStringLiteral("title After"));
    waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(X11Window(x(), browser.window()).title(), QStringLiteral("After"));
    EXPECT_EQ(accessibility.observe(0), nullptr);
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

// Keys another client types are told once the server has delivered them, counted from the moment the
// watch begins; the events read while waiting reach the connection's listeners only afterwards.
TEST_F(X11Layer, KeyDeliveryWatchCountsTheReleasesDeliveredSinceItBegan)
{
    XcbConnection typist;
    ASSERT_TRUE(typist.isConnected());
    const uint8_t shift = X11Input::keycodeFor(&typist, 0xffe1);
    ASSERT_NE(shift, 0);
    const auto type = [&] {
        xcb_test_fake_input(typist.connection(), XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, typist.root(), 0, 0, 0);
        xcb_test_fake_input(typist.connection(), XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, typist.root(), 0, 0, 0);
        // Handled by the time the reply comes.
        std::free(xcb_get_input_focus_reply(typist.connection(), xcb_get_input_focus(typist.connection()), nullptr));
    };
    type();

    KeyDeliveryWatch watch(x());
    ASSERT_TRUE(watch.isWatching());
    int handedOut = 0;
    QObject listener;
    QObject::connect(x(), &XcbConnection::eventReceived, &listener, [&](const xcb_generic_event_t *event) {
        handedOut += (event->response_type & 0x7f) == XCB_GE_GENERIC ? 1 : 0;
    });
    EXPECT_FALSE(watch.waitForReleases(1, 100ms));
    type();
    type();
    EXPECT_TRUE(watch.waitForReleases(2, 5s));
    EXPECT_EQ(watch.releasesSeen(), 2);
    // What the wait read goes out afterwards, from the event loop, not in the middle of the caller's work.
    EXPECT_EQ(handedOut, 0);
    EXPECT_TRUE(waitUntil([&] { return handedOut == 2; }));
}

TEST_F(X11Layer, AWindowWhoseClientLeftBelongsToNobodyWhenAnotherClientTakesItsPlace)
{
    // The server names a window's process by the client slot its id comes from, and hands a freed slot
    // to the next client that connects: a window the window manager still lists for a moment after its
    // program ended must not be taken for a window of whoever connected next.
    xcb_connection_t *gone = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(gone), 0);
    const uint32_t slot = xcb_get_setup(gone)->resource_id_base;
    const xcb_window_t window = xcb_generate_id(gone);
    xcb_create_window(gone, XCB_COPY_FROM_PARENT, window, x()->root(), 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    free(xcb_get_input_focus_reply(gone, xcb_get_input_focus(gone), nullptr));
    EXPECT_EQ(X11Window(x(), window).pid(), getpid());
    xcb_disconnect(gone);
    ASSERT_TRUE(waitUntil([&] { return !X11Window(x(), window).exists(); }))
        << "the server never ended the client that made the window";

    // New clients fill the lowest free slots, so one of them gets the window's, unless another program
    // was quicker; either way the slot has an owner again.
    std::vector<xcb_connection_t *> newcomers;
    const auto disconnect = qScopeGuard([&] {
        for (xcb_connection_t *c : newcomers)
            xcb_disconnect(c);
    });
    while (newcomers.size() < 200) {
        newcomers.push_back(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(newcomers.back()) || xcb_get_setup(newcomers.back())->resource_id_base == slot)
            break;
    }

    EXPECT_EQ(X11Window(x(), window).pid(), 0);
    DesktopEntryIndex index;
    const std::optional<AppIdentity> identity = AppIdentity::ofWindow(x(), &index, window);
    EXPECT_FALSE(identity.has_value()) << "taken for " << identity->bundleId.toStdString();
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

    TestWindowProcess stubborn(
        {QStringLiteral("--class"), QStringLiteral("TamsoTestChat"), QStringLiteral("--ignore-close")});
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
    TestWindowProcess browser({QStringLiteral("--class"), QStringLiteral("TamsoTestBrowser")});
    TestWindowProcess other({QStringLiteral("--class"), QStringLiteral("TamsoTestOther")});
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(other.start());

    LinuxKeystrokes keystrokes(x());
    // On a loaded machine the window manager may still hand the focus to the window mapped last, after
    // the browser was seen active; the keystroke is refused then and nothing is typed, so asking again
    // is safe.
    bool sent = false;
    for (int attempt = 0; attempt < 5 && !sent; ++attempt) {
        ASSERT_TRUE(activate(browser));
        sent = keystrokes.sendCloseTab(browser.pid());
    }
    EXPECT_TRUE(sent);
    EXPECT_TRUE(browser.waitForLine(QStringLiteral("key ctrl+w")));

    ASSERT_TRUE(activate(other));
    EXPECT_FALSE(keystrokes.sendCloseTab(browser.pid()));
    waitUntil([] { return false; }, 300ms);
    EXPECT_FALSE(other.hasLine(QStringLiteral("key ctrl+w")));
    EXPECT_EQ(browser.lines().count(QStringLiteral("key ctrl+w")), 1);
}

TEST_F(X11Layer, NotificationReachesTheNotificationService)
{
    LinuxNotifications notifications;
    uint id = 0;
    QObject::connect(&notifications, &LinuxNotifications::delivered, &notifications, [&](uint given) { id = given; });
    notifications.post(QStringLiteral("Tamso"), QStringLiteral("Unlock expired. Back to focus."));
    ASSERT_TRUE(waitUntil([&] { return id != 0; }, 15s));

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
    TestWindowProcess before(
        {QStringLiteral("--class"), QStringLiteral("TamsoTestFull"), QStringLiteral("--fullscreen")});
    ASSERT_TRUE(before.start());
    ASSERT_TRUE(activate(before));

    const std::optional<QRect> screen = ShieldWindowSupport::mainScreenGeometry();
    ASSERT_TRUE(screen.has_value());
    ClickCatcher shield;
    ASSERT_TRUE(showAsShield(shield));
    ShieldWindowSupport support(shield.windowHandle(), x());
    const auto shieldWindow = xcb_window_t(shield.winId());
    EXPECT_TRUE(waitUntil([&] { return ShieldWindowSupport::isTopmostShown(x(), shieldWindow); }));
    EXPECT_EQ(X11Window::activeWindow(x()), before.window());

    // A full-screen window that appears later stays below; so does another program's window that puts
    // itself on top of the stack.
    TestWindowProcess after(
        {QStringLiteral("--class"), QStringLiteral("TamsoTestFull"), QStringLiteral("--fullscreen")});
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

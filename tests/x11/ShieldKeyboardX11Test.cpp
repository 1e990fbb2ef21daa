#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <memory>

#include "AppIds.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "X11Fixture.h"
#include "platform/Keystrokes.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/ShieldDisplay.h"
#include "platform/linux/LinuxPlatform.h"

using namespace std::chrono_literals;

namespace {

class ShieldKeyboardX11 : public X11Test
{
protected:
    void TearDown() override
    {
        // The models go before the services they listen to.
        resetSharedInstancesForTesting();
        Platform::uninstall();
        m_desktop.reset();
        X11Test::TearDown();
    }

    void installDesktop()
    {
        m_desktop = std::make_unique<LinuxPlatform>();
        Platform::install(m_desktop->services());
    }

    // Keys as a user types them, through the X server's test extension (xdotool, as on a desktop).
    static bool xdotool(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
    }

private:
    std::unique_ptr<LinuxPlatform> m_desktop;
};

} // namespace

// The blocker, the shield and the tracker on the real platform layer and window manager: the blocked
// app in front gets the shield, whatever is typed then goes to the shield, none of that time is booked
// to the app, and the window manager's own switcher still takes the user to another app, which ends
// the shield.
TEST_F(ShieldKeyboardX11, NothingTypedReachesTheBlockedAppAndAltTabStillEndsTheShield)
{
    writeDesktopEntry(QStringLiteral("org.telegram.desktop"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Telegram Desktop\n"
                                     "Exec=telegram-desktop\nStartupWMClass=TamsoTestChat\n"));
    TestWindowProcess other({QStringLiteral("--class"), QStringLiteral("TamsoTestOther")});
    TestWindowProcess chat({QStringLiteral("--class"), QStringLiteral("TamsoTestChat")});
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(chat.start());
    ASSERT_TRUE(activate(other));

    installDesktop();
    ShieldWindowManager *manager = ShieldWindowManager::shared();
    ShieldOverlayWindow::install(manager);
    ScreenTimeTracker *tracker = ScreenTimeTracker::shared();
    AppBlocker *blocker = AppBlocker::shared();
    SoftBlockConfig config = blocker->softConfig();
    config.blockedBundleIds = {kTelegram};
    config.blockedAppNames = {{kTelegram, QStringLiteral("Telegram")}};
    blocker->setSoftConfig(config);
    blocker->setTokenBalance(0);
    blocker->activateSoft();

    ASSERT_TRUE(activate(chat));
    ASSERT_TRUE(waitUntil([&] {
        scheduler().runPending();
        return manager->shieldWindow() != nullptr;
    })) << "no shield over the blocked app";
    auto *window = dynamic_cast<ShieldOverlayWindow *>(manager->shieldWindow());
    ASSERT_NE(window, nullptr);
    ShieldOverlayView *view = window->view();
    ASSERT_TRUE(waitUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); }));
    // The keyboard leaves the blocked app, which the window manager still counts as the active window.
    EXPECT_TRUE(waitUntil([&] { return inputFocus() != chat.window(); }))
        << "the keyboard focus stayed with the blocked app";
    EXPECT_EQ(X11Window::activeWindow(x()), chat.window());

    // "hi" and Ctrl+W, typed as the user would.
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("hi")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+w")}));

    // A minute behind the shield: the stay checks keep it up, and none of it is the app's time.
    advance(60s);
    EXPECT_TRUE(manager->hasStayCondition()) << "the shield fell while the blocked app was still in front";
    EXPECT_LT(tracker->todayEntries().value(kTelegram).totalSeconds, 1.0);

    // The window manager's switcher still works and takes the user away: the shield goes.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")}));
    ASSERT_TRUE(waitUntil([&] { return X11Window::activeWindow(x()) == other.window(); }))
        << "Alt+Tab did not reach the other window; the active window is " << X11Window::activeWindow(x());
    EXPECT_TRUE(waitUntil([&] {
        advance(ShieldWindowManager::stayCheckInterval);
        return !manager->isShowing();
    })) << "the shield stayed after the switch to another app";

    // Keys reach the server in order: once the other app has the next one, the earlier ones went
    // wherever they went.
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("z")}));
    EXPECT_TRUE(other.waitForLine(QStringLiteral("key z")))
        << "the other app printed: " << other.lines().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(chat.hasLine(QStringLiteral("key h")));
    EXPECT_FALSE(chat.hasLine(QStringLiteral("key i")));
    EXPECT_FALSE(chat.hasLine(QStringLiteral("key ctrl+w")));
    EXPECT_EQ(chat.lines().filter(QStringLiteral("key")), QStringList()) << "typed behind the shield";
}

// The hard session closes the blocked tab itself while the shield is still up. That keystroke is the
// app's own and must reach the browser under the shield; the user's keys typed just before and just
// after it still go to the shield, which holds the keyboard afterwards. The soft shield's close-tab
// button types it as the shield lets go, which must reach the browser too.
TEST_F(ShieldKeyboardX11, TheAppsOwnCloseTabReachesTheBrowserUnderTheShieldButTheUsersKeysDoNot)
{
    TestWindowProcess browser({QStringLiteral("--class"), QStringLiteral("TamsoTestBrowser")});
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(activate(browser));

    installDesktop();
    QWidget shield;
    ASSERT_TRUE(showAsShield(shield));
    std::unique_ptr<QObject> hold = Platform::shieldDisplay().keepOnTopWithFocus(shield.windowHandle());
    ASSERT_TRUE(waitUntil([&] { return inputFocus() != browser.window(); }))
        << "the keyboard focus stayed with the browser";
    const xcb_window_t shieldFocus = inputFocus();

    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("a")}));
    EXPECT_TRUE(Platform::keystrokes().sendCloseTab(ProcessId(browser.pid())));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("b")}));
    EXPECT_TRUE(browser.waitForLine(QStringLiteral("key ctrl+w")))
        << "the close-tab keystroke was lost under the shield; the browser printed: "
        << browser.lines().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(inputFocus(), shieldFocus) << "the shield let go of the keyboard";
    EXPECT_EQ(X11Window::activeWindow(x()), browser.window());

    // The shield goes, and its close-tab action types the keystroke at once.
    hold.reset();
    EXPECT_TRUE(Platform::keystrokes().sendCloseTab(ProcessId(browser.pid())));
    // Keys reach the server in order: once the browser has the next one, the earlier ones went
    // wherever they went.
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("z")}));
    EXPECT_TRUE(browser.waitForLine(QStringLiteral("key z")))
        << "the browser printed: " << browser.lines().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(browser.lines().filter(QStringLiteral("key")),
              QStringList({QStringLiteral("key ctrl+w"), QStringLiteral("key ctrl+w"), QStringLiteral("key z")}))
        << "keys typed by the user reached the browser under the shield";
}

// Java, Tk and some Xt programs keep the keyboard on child windows of their own and move it among their
// windows themselves. A move under the shield, into a child window or out of one, is undone as a switch
// back to the covered window is: nothing typed reaches the program.
TEST_F(ShieldKeyboardX11, KeysStayWithTheShieldWhenTheCoveredAppMovesTheFocusWithinItsWindow)
{
    struct Case
    {
        const char *name;
        // Where the program has the focus as the shield comes, and where it moves it under the shield.
        const char *focusedAtFirst;
        const char *movedTo;
    };
    const Case cases[] = {
        {"from its window into its child window", "window", "child"},
        {"from its child window out to its window", "child", "window"},
    };
    installDesktop();
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        TestWindowProcess app(
            {QStringLiteral("--class"), QStringLiteral("TamsoTestJava"), QStringLiteral("--child-window")});
        ASSERT_TRUE(app.start());
        ASSERT_TRUE(activate(app));
        const QString focusAtFirst = QStringLiteral("focus ") + QLatin1String(test.focusedAtFirst);
        app.send(focusAtFirst);
        ASSERT_TRUE(app.waitForLine(QStringLiteral("focused ") + QLatin1String(test.focusedAtFirst)));
        const xcb_window_t appFocus = inputFocus();

        QWidget shield;
        ASSERT_TRUE(showAsShield(shield));
        std::unique_ptr<QObject> hold = Platform::shieldDisplay().keepOnTopWithFocus(shield.windowHandle());
        ASSERT_TRUE(waitUntil([&] { return inputFocus() != appFocus; })) << "the keyboard focus stayed with the app";
        const xcb_window_t shieldFocus = inputFocus();

        app.send(QStringLiteral("focus ") + QLatin1String(test.movedTo));
        ASSERT_TRUE(app.waitForLine(QStringLiteral("focused ") + QLatin1String(test.movedTo)));
        EXPECT_TRUE(waitUntil([&] { return inputFocus() == shieldFocus; })) << "the app kept the focus it moved";
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("a")}));

        // The shield goes and the keyboard is the app's again: keys reach the server in order, so once the
        // app has the next one, the one before went wherever it went.
        hold.reset();
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("z")}));
        EXPECT_TRUE(app.waitForLine(QStringLiteral("key z")))
            << "the app printed: " << app.lines().join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(app.hasLine(QStringLiteral("key a"))) << "typed behind the shield";
    }
}

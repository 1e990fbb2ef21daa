#include <QAbstractButton>
#include <QWindow>

#include <memory>

#include <xcb/xtest.h>

#include "ImageChecks.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Views/Shield/ShieldIconBlock.h"
#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "X11Fixture.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/LinuxShieldDisplay.h"
#include "platform/linux/ShieldWindowSupport.h"
#include "platform/linux/X11Window.h"

using namespace std::chrono_literals;

namespace {

class ShieldWindowX11 : public X11Test
{
protected:
    void SetUp() override
    {
        X11Test::SetUp();
        m_display = std::make_unique<LinuxShieldDisplay>(x(), &m_session);
        Platform::Services services {&platform().workspace,  &platform().accessibility, &platform().browserScripting,
                                     &platform().input,      &platform().keystrokes,    &platform().agents,
                                     &platform().loginItems, &platform().notifications, m_display.get()};
        Platform::install(services);
    }
    void TearDown() override
    {
        resetSharedInstancesForTesting();
        m_display.reset();
        X11Test::TearDown();
    }

    bool overrideRedirect(xcb_window_t window)
    {
        xcb_connection_t *c = x()->connection();
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
        return attributes && attributes->override_redirect;
    }

    void click(QPoint at)
    {
        xcb_connection_t *c = x()->connection();
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x()->root(), int16_t(at.x()), int16_t(at.y()),
                            0);
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        x()->flush();
    }

private:
    const DesktopSession m_session = DesktopSession::fromEnvironment("x11", {}, {});
    std::unique_ptr<LinuxShieldDisplay> m_display;
};

} // namespace

TEST_F(ShieldWindowX11, TranslucentWindowsAreSaidToShowOnlyWhileACompositingManagerRuns)
{
    // The test desktop's window manager composes nothing; a compositing manager is one that owns the
    // screen's selection.
    EXPECT_FALSE(ShieldWindowSupport::compositingManagerRunning(x()));
    EXPECT_FALSE(Platform::shieldDisplay().showsTranslucentWindows());

    xcb_connection_t *c = x()->connection();
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, x()->root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(x()->screenNumber());
    xcb_set_selection_owner(c, owner, x()->atom(selection.constData()), XCB_CURRENT_TIME);
    x()->flush();
    EXPECT_TRUE(ShieldWindowSupport::compositingManagerRunning(x()));
    EXPECT_TRUE(Platform::shieldDisplay().showsTranslucentWindows());

    // It ends: the selection goes with its window.
    xcb_destroy_window(c, owner);
    x()->flush();
    EXPECT_FALSE(ShieldWindowSupport::compositingManagerRunning(x()));
}

TEST_F(ShieldWindowX11, TheShieldCoversAFullScreenAppAndHoldsTheKeyboardWhileUp)
{
    TestWindowProcess app({QStringLiteral("--class"), QStringLiteral("TamsoTestFull"), QStringLiteral("--fullscreen")});
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(activate(app));

    ShieldWindowManager *manager = ShieldWindowManager::shared();
    ShieldOverlayWindow::install(manager);
    int quits = 0;
    manager->showShield(
        QStringLiteral("Full"), QIcon(), QString(), FocusMode::soft, 200, 15, 0, 500, false, false, [] { return true; },
        [] {}, [&quits] { ++quits; });
    scheduler().runPending();
    auto *window = dynamic_cast<ShieldOverlayWindow *>(manager->shieldWindow());
    ASSERT_NE(window, nullptr);
    ShieldOverlayView *view = window->view();
    ASSERT_TRUE(waitUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); }));
    const auto shield = xcb_window_t(view->winId());

    const std::optional<QRect> screen = ShieldWindowSupport::mainScreenGeometry();
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(view->geometry(), *screen);
    EXPECT_TRUE(overrideRedirect(shield));
    EXPECT_TRUE(waitUntil([&] { return ShieldWindowSupport::isTopmostShown(x(), shield); }));
    // Typing goes to the shield, not to the app under it, which the window manager still calls active.
    EXPECT_TRUE(waitUntil([&] { return inputFocus() != app.window(); }));
    EXPECT_EQ(X11Window::activeWindow(x()), app.window());

    // The pointer reaches the shield: its footer button quits the app, after the fade has begun.
    QAbstractButton *footer = view->footerButton();
    ASSERT_NE(footer, nullptr);
    click(footer->mapToGlobal(footer->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
    EXPECT_FALSE(manager->hasStayCondition());
    EXPECT_FALSE(app.hasLine(QStringLiteral("click %1 %2").arg(screen->center().x()).arg(screen->center().y())));
    advance(250ms);
    EXPECT_EQ(manager->shieldWindow(), nullptr);
    // Gone: the keyboard is back with the app it covered.
    EXPECT_TRUE(waitUntil([&] { return inputFocus() == app.window(); }));
}

// The pulse is drawn over a picture of the still parts of the icon block with the card beneath them,
// taken once the card stands still. On the screen the picture must be the card itself: a window that
// nothing composes keeps no alpha, and a picture that did would show as a lighter square.
TEST_F(ShieldWindowX11, TheIconsStillPictureIsTheCardAsTheScreenShowsIt)
{
    for (const FocusMode mode : {FocusMode::soft, FocusMode::hard}) {
        SCOPED_TRACE(rawValue(mode).toStdString());
        ShieldWindowManager *manager = ShieldWindowManager::shared();
        ShieldOverlayWindow::install(manager);
        manager->showShield(
            QStringLiteral("Full"), QIcon(), QString(), mode, 200, 15, 0, 500, false, false, [] { return true; }, [] {},
            [] {});
        scheduler().runPending();
        auto *window = dynamic_cast<ShieldOverlayWindow *>(manager->shieldWindow());
        ASSERT_NE(window, nullptr);
        ShieldOverlayView *view = window->view();
        ASSERT_TRUE(waitUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); }));
        // The entrance ends and the card stands still.
        advance(2s);
        scheduler().runPending();
        auto *block = view->findChild<ShieldIconBlock *>();
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->keepsStill());
        const QRect place = block->pulseLayer()->geometry();

        const QImage withPicture = onScreen(view);
        block->pulseLayer()->hide();
        const QImage drawnWhole = onScreen(view);
        EXPECT_LE(largestDifference(withPicture, drawnWhole, place), 2);

        manager->dismissShield();
        advance(1s);
    }
}

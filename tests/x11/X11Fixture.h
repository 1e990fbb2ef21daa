#pragma once

#include <QPoint>
#include <QProcessEnvironment>

#include <memory>

class QWidget;

#include "TestWindowProcess.h"
#include "XdgApplicationsTest.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/X11WindowActions.h"
#include "platform/linux/XcbConnection.h"

// A case on the real X server that scripts/test.sh starts (openbox manages it), with private XDG
// folders for the desktop entries the case writes.
class X11Test : public XdgApplicationsTest
{
protected:
    void SetUp() override
    {
        XdgApplicationsTest::SetUp();
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "the x11 tests need the display that scripts/test.sh starts";
        m_connection = std::make_unique<XcbConnection>();
        ASSERT_TRUE(m_connection->isConnected());
    }
    void TearDown() override
    {
        m_connection.reset();
        XdgApplicationsTest::TearDown();
    }

    XcbConnection *x() { return m_connection.get(); }

    // The application itself on the test display, with these settings added to this process's
    // environment; none when it would not start.
    static std::unique_ptr<QProcess> startTamso(const QProcessEnvironment &settings = {});
    // A left click at a point of the screen, made by the X server's test extension as a user's is.
    void clickOnScreen(QPoint at);

    // Asks the window manager to activate the window and waits until it did. The active-window
    // property alone can be stale: the window may still be marked active while the manager has
    // already focused a window mapped since and not yet said so. The keyboard focus moves first,
    // so both must agree before the window counts as active.
    bool activate(const TestWindowProcess &window)
    {
        X11WindowActions::activate(x(), window.window());
        return waitUntil(
            [&] { return X11Window::activeWindow(x()) == window.window() && inputFocus() == window.window(); });
    }
    xcb_window_t inputFocus();
    // Shows the widget as the shield window is shown (the shield's own flags, over the main screen,
    // without taking the focus) and waits until the server has exposed it.
    bool showAsShield(QWidget &shield);

private:
    std::unique_ptr<XcbConnection> m_connection;
};

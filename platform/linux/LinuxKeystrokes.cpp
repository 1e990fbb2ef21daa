#include "platform/linux/LinuxKeystrokes.h"

#include "platform/linux/LinuxShieldDisplay.h"
#include "platform/linux/X11Input.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/XcbConnection.h"

LinuxKeystrokes::LinuxKeystrokes(XcbConnection *connection, LinuxShieldDisplay *shields)
    : m_connection(connection)
    , m_shields(shields)
{
}

bool LinuxKeystrokes::sendCloseTab(ProcessId target)
{
    if (target <= 0 || !m_connection->isConnected())
        return false;
    const xcb_window_t active = X11Window::activeWindow(m_connection);
    if (active == XCB_WINDOW_NONE || X11Window(m_connection, active).pid() != target)
        return false;
    const auto type = [this] { return X11Input::sendCtrlW(m_connection); };
    return m_shields ? m_shields->typeInto(active, type) : type();
}

#include "platform/linux/LinuxAccessibility.h"

#include "platform/linux/EwmhWindowAccess.h"
#include "platform/linux/LinuxAccessibilityObserver.h"
#include "platform/linux/ProcessIdentity.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/XcbConnection.h"

LinuxAccessibility::LinuxAccessibility(XcbConnection *connection, ActiveWindowWatcher *activeWindows)
    : m_connection(connection)
    , m_activeWindows(activeWindows)
{
}

bool LinuxAccessibility::isProcessTrusted() const
{
    return m_connection->isConnected() && EwmhWindowAccess::isAvailable();
}

void LinuxAccessibility::requestTrust()
{
}

std::optional<QString> LinuxAccessibility::focusedWindowTitle() const
{
    if (!m_connection->isConnected())
        return std::nullopt;
    const xcb_window_t active = X11Window::activeWindow(m_connection);
    if (active == XCB_WINDOW_NONE)
        return std::nullopt;
    const QString title = X11Window(m_connection, active).title();
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

std::unique_ptr<AccessibilityObserver> LinuxAccessibility::observe(ProcessId processId)
{
    if (!m_connection->isConnected() || !ProcessIdentity::of(pid_t(processId)))
        return nullptr;
    return std::make_unique<LinuxAccessibilityObserver>(processId, m_connection, m_activeWindows);
}

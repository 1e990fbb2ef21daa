#include "platform/linux/LinuxPlatform.h"

#include <cstdio>

#include "platform/Log.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/LinuxAccessibility.h"
#include "platform/linux/LinuxBrowserScripting.h"
#include "platform/linux/LinuxInputMonitor.h"
#include "platform/linux/LinuxKeystrokes.h"
#include "platform/linux/LinuxNotifications.h"
#include "platform/linux/LinuxShieldDisplay.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/XcbConnection.h"

LinuxPlatform::LinuxPlatform(const QDBusConnection &sessionBus, DesktopSession session)
    : m_connection(std::make_unique<XcbConnection>())
    , m_index(std::make_unique<DesktopEntryIndex>())
    , m_workspace(std::make_unique<LinuxWorkspace>(m_connection.get(), m_index.get()))
    , m_accessibility(std::make_unique<LinuxAccessibility>(m_connection.get(), m_workspace->activeWindows()))
    , m_browserScripting(std::make_unique<LinuxBrowserScripting>(m_workspace.get(), m_accessibility.get(), sessionBus))
    , m_input(std::make_unique<LinuxInputMonitor>(m_connection.get()))
    , m_keystrokes(std::make_unique<LinuxKeystrokes>(m_connection.get()))
    , m_notifications(std::make_unique<LinuxNotifications>())
    , m_shieldDisplay(std::make_unique<LinuxShieldDisplay>(m_connection.get()))
    , m_session(session)
{
}

LinuxPlatform::~LinuxPlatform() = default;

Platform::Services LinuxPlatform::services() const
{
    Platform::Services services;
    services.workspace = m_workspace.get();
    services.accessibility = m_accessibility.get();
    services.browserScripting = m_browserScripting.get();
    services.input = m_input.get();
    services.keystrokes = m_keystrokes.get();
    services.notifications = m_notifications.get();
    services.shieldDisplay = m_shieldDisplay.get();
    return services;
}

bool LinuxPlatform::warnIfWaylandSession() const
{
    if (!m_session.tracksXWaylandOnly())
        return false;
    const QString message = QStringLiteral("Tracking apps needs an X11 session; in this Wayland session only apps "
                                           "that run through XWayland are seen. Choose an X11 (Xorg) session at login "
                                           "to track every app.");
    Log::system(QStringLiteral("TamsoMac: ") + message);
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    m_notifications->post(QStringLiteral("Tamso"), message);
    return true;
}

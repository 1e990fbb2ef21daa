#include "platform/linux/LinuxPlatform.h"

#include <cstdio>

#include "platform/Log.h"
#include "platform/linux/CompositorWindows.h"
#include "platform/linux/CompositorWorkspace.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/ForeignToplevelTracker.h"
#include "platform/linux/GnomeShellKeystrokes.h"
#include "platform/linux/GnomeShellWindows.h"
#include "platform/linux/KWinWindows.h"
#include "platform/linux/KdeFakeInputKeystrokes.h"
#include "platform/linux/LinuxAccessibility.h"
#include "platform/linux/LinuxBrowserScripting.h"
#include "platform/linux/LinuxInputMonitor.h"
#include "platform/linux/LinuxKeystrokes.h"
#include "platform/linux/LinuxNotifications.h"
#include "platform/linux/LinuxShieldDisplay.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/MutterIdleMonitor.h"
#include "platform/linux/SwayIpc.h"
#include "platform/linux/WaylandAccessibility.h"
#include "platform/linux/WaylandConnection.h"
#include "platform/linux/WaylandIdleMonitor.h"
#include "platform/linux/WaylandKeystrokes.h"
#include "platform/linux/XcbConnection.h"

LinuxPlatform::LinuxPlatform(const QDBusConnection &sessionBus, DesktopSession session, const WaylandEndpoints &wayland)
    : m_connection(std::make_unique<XcbConnection>())
    , m_index(std::make_unique<DesktopEntryIndex>())
    , m_workspace(std::make_unique<LinuxWorkspace>(m_connection.get(), m_index.get()))
    , m_accessibility(std::make_unique<LinuxAccessibility>(m_connection.get(), m_workspace->activeWindows()))
    , m_browserScripting(std::make_unique<LinuxBrowserScripting>(m_workspace.get(), m_accessibility.get(), sessionBus))
    , m_input(std::make_unique<LinuxInputMonitor>(m_connection.get()))
    , m_shieldDisplay(std::make_unique<LinuxShieldDisplay>(m_connection.get(), &m_session))
    , m_keystrokes(std::make_unique<LinuxKeystrokes>(m_connection.get(), m_shieldDisplay.get()))
    , m_notifications(std::make_unique<LinuxNotifications>())
    , m_session(session)
{
    if (m_session.kind() != DesktopSession::Kind::Wayland)
        return;
    m_wayland = std::make_unique<WaylandConnection>(wayland.display);
    if (!m_wayland->isConnected()) {
        Log::system(QStringLiteral("TamsoMac: cannot connect to the Wayland compositor"));
        return;
    }
    m_session.setGlobals(m_wayland->interfaces());
    GnomeShellWindows *shellWindows = nullptr;
    if (m_session.tracking() == DesktopSession::Tracking::ForeignToplevels) {
        m_sway = std::make_unique<SwayIpc>(wayland.swaySocket);
        m_windows = std::make_unique<ForeignToplevelTracker>(m_wayland.get(), m_sway.get());
    } else if (m_session.tracking() == DesktopSession::Tracking::KWinScript) {
        auto kwin = std::make_unique<KWinWindows>(sessionBus, KWinWindows::installedScript());
        // Without our script the X11 layer still sees the XWayland windows.
        if (kwin->isAvailable())
            m_windows = std::move(kwin);
    } else if (m_session.tracking() == DesktopSession::Tracking::GnomeShellExtension) {
        // Kept while the extension is off: enabling it is what the accessibility request does.
        auto windows = std::make_unique<GnomeShellWindows>(sessionBus, m_notifications.get());
        shellWindows = windows.get();
        m_windows = std::move(windows);
    }
    if (m_windows) {
        m_shieldDisplay->setCompositorWindows(m_windows.get());
        m_compositorWorkspace
            = std::make_unique<CompositorWorkspace>(m_windows.get(), m_index.get(), m_workspace.get());
        m_waylandAccessibility = std::make_unique<WaylandAccessibility>(m_windows.get());
    }
    if (m_session.idle() == DesktopSession::Idle::MutterIdleMonitor)
        m_mutterIdle = std::make_unique<MutterIdleMonitor>(sessionBus);
    else if (m_session.idle() != DesktopSession::Idle::X11)
        m_waylandInput = std::make_unique<WaylandIdleMonitor>(m_wayland.get(), m_session.idle());
    if (m_session.closeTab() == DesktopSession::CloseTab::VirtualKeyboard && m_windows)
        m_waylandKeystrokes
            = std::make_unique<WaylandKeystrokes>(m_wayland.get(), m_windows.get(), m_shieldDisplay.get());
    // Fake input is chosen only where the window list is KWin's.
    if (m_session.closeTab() == DesktopSession::CloseTab::KdeFakeInput && m_windows)
        m_kdeKeystrokes = std::make_unique<KdeFakeInputKeystrokes>(
            m_wayland.get(), static_cast<KWinWindows *>(m_windows.get()), m_shieldDisplay.get());
    if (m_session.closeTab() == DesktopSession::CloseTab::GnomeShellExtension && shellWindows)
        m_gnomeKeystrokes = std::make_unique<GnomeShellKeystrokes>(shellWindows, m_shieldDisplay.get());
}

LinuxPlatform::~LinuxPlatform() = default;

Platform::Services LinuxPlatform::services() const
{
    Platform::Services services;
    services.workspace
        = m_compositorWorkspace ? static_cast<Workspace *>(m_compositorWorkspace.get()) : m_workspace.get();
    services.accessibility
        = m_waylandAccessibility ? static_cast<Accessibility *>(m_waylandAccessibility.get()) : m_accessibility.get();
    services.browserScripting = m_browserScripting.get();
    services.input = m_input.get();
    if (m_mutterIdle && m_mutterIdle->isAvailable())
        services.input = m_mutterIdle.get();
    else if (m_waylandInput && m_waylandInput->isAvailable())
        services.input = m_waylandInput.get();
    services.keystrokes
        = m_waylandKeystrokes ? static_cast<Keystrokes *>(m_waylandKeystrokes.get()) : m_keystrokes.get();
    if (m_kdeKeystrokes)
        services.keystrokes = m_kdeKeystrokes.get();
    if (m_gnomeKeystrokes)
        services.keystrokes = m_gnomeKeystrokes.get();
    services.notifications = m_notifications.get();
    services.shieldDisplay = m_shieldDisplay.get();
    return services;
}

bool LinuxPlatform::warnIfWaylandSession() const
{
    // Whether the compositor's own window list reaches us is known only now (a KWin script or Shell
    // extension may not run).
    if (m_session.kind() != DesktopSession::Kind::Wayland || (m_windows && m_windows->isAvailable()))
        return false;
    const QString message = m_session.tracking() == DesktopSession::Tracking::GnomeShellExtension
        ? QStringLiteral("Tracking apps in this GNOME Wayland session needs Tamso's GNOME Shell extension, which "
                         "is not running; until it is, only apps that run through XWayland are seen. Turn it on "
                         "in Tamso's permissions (a newly installed extension starts after you log out and back "
                         "in).")
        : QStringLiteral("Tracking apps needs an X11 session; in this Wayland session only apps that run "
                         "through XWayland are seen. Choose an X11 (Xorg) session at login to track every app.");
    Log::system(QStringLiteral("TamsoMac: ") + message);
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    m_notifications->post(QStringLiteral("Tamso"), message);
    return true;
}

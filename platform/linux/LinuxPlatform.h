#pragma once

#include <QDBusConnection>

#include <memory>

#include "platform/Platform.h"
#include "platform/linux/DesktopSession.h"

class LinuxAccessibility;
class LinuxBrowserScripting;
class LinuxInputMonitor;
class LinuxKeystrokes;
class LinuxNotifications;
class LinuxShieldDisplay;
class LinuxWorkspace;
class XcbConnection;
class DesktopEntryIndex;
class CompositorWindows;
class CompositorWorkspace;
class GnomeShellKeystrokes;
class KdeFakeInputKeystrokes;
class MutterIdleMonitor;
class SwayIpc;
class WaylandAccessibility;
class WaylandConnection;
class WaylandIdleMonitor;
class WaylandKeystrokes;

// The Linux desktop's implementation of the platform services (X11, Wayland and D-Bus), owned
// together. The application makes one at start, before the models, and installs its services. In a
// Wayland session each service the compositor's interfaces cover is served through them; the X11 layer
// (through XWayland) serves the rest.
class LinuxPlatform
{
public:
    struct WaylandEndpoints
    {
        QByteArray display; // empty: WAYLAND_DISPLAY
        QString swaySocket; // empty: SWAYSOCK
    };

    // sessionBus: where the desktop's services are found (the accessibility bus among them).
    explicit LinuxPlatform(const QDBusConnection &sessionBus = QDBusConnection::sessionBus(),
                           DesktopSession session = DesktopSession::fromEnvironment(),
                           const WaylandEndpoints &wayland = {});
    ~LinuxPlatform();
    LinuxPlatform(const LinuxPlatform &) = delete;
    LinuxPlatform &operator=(const LinuxPlatform &) = delete;

    // The services this layer provides; the others (agents, login items) stay null for the caller to
    // fill in.
    Platform::Services services() const;

    // A Wayland session whose compositor offers no window list shows only XWayland windows to an X11
    // client: says so in the log, on standard error and in a desktop notification, where a user who
    // started the app from a menu sees it. True when it did; the app runs on either way.
    bool warnIfWaylandSession() const;

    const DesktopSession &session() const { return m_session; }
    // The X11 desktop's workspace (XWayland windows only in a Wayland session).
    LinuxWorkspace &workspace() const { return *m_workspace; }

private:
    std::unique_ptr<XcbConnection> m_connection;
    std::unique_ptr<DesktopEntryIndex> m_index;
    std::unique_ptr<LinuxWorkspace> m_workspace;
    std::unique_ptr<LinuxAccessibility> m_accessibility;
    std::unique_ptr<LinuxBrowserScripting> m_browserScripting;
    std::unique_ptr<LinuxInputMonitor> m_input;
    std::unique_ptr<LinuxShieldDisplay> m_shieldDisplay;
    std::unique_ptr<LinuxKeystrokes> m_keystrokes;
    std::unique_ptr<LinuxNotifications> m_notifications;

    DesktopSession m_session;
    std::unique_ptr<WaylandConnection> m_wayland;
    std::unique_ptr<SwayIpc> m_sway;
    std::unique_ptr<CompositorWindows> m_windows;
    std::unique_ptr<CompositorWorkspace> m_compositorWorkspace;
    std::unique_ptr<WaylandAccessibility> m_waylandAccessibility;
    std::unique_ptr<WaylandIdleMonitor> m_waylandInput;
    std::unique_ptr<WaylandKeystrokes> m_waylandKeystrokes;
    std::unique_ptr<KdeFakeInputKeystrokes> m_kdeKeystrokes;
    std::unique_ptr<MutterIdleMonitor> m_mutterIdle;
    std::unique_ptr<GnomeShellKeystrokes> m_gnomeKeystrokes;
};

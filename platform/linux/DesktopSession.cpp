#include "platform/linux/DesktopSession.h"

#include <QtGlobal>

DesktopSession DesktopSession::fromEnvironment(const QByteArray &sessionType, const QByteArray &waylandDisplay,
                                               const QByteArray &currentDesktop)
{
    DesktopSession session;
    const QByteArray type = sessionType.trimmed().toLower();
    if (type == "wayland")
        session.m_kind = Kind::Wayland;
    else if (type != "x11" && !waylandDisplay.isEmpty())
        session.m_kind = Kind::Wayland;

    // A colon-separated list, most specific first ("ubuntu:GNOME", "KDE", "sway").
    for (const QByteArray &name : currentDesktop.toLower().split(':')) {
        const QByteArray desktop = name.trimmed();
        if (desktop == "kde")
            session.m_family = Family::Kde;
        else if (desktop == "gnome" || desktop == "gnome-classic" || desktop == "gnome-flashback")
            session.m_family = Family::Gnome;
        else if (desktop == "sway" || desktop == "wlroots" || desktop == "river" || desktop == "wayfire"
                 || desktop == "labwc" || desktop == "hyprland")
            session.m_family = Family::Wlroots;
        else
            continue;
        break;
    }
    return session;
}

DesktopSession DesktopSession::fromEnvironment()
{
    return fromEnvironment(qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_CURRENT_DESKTOP"));
}

void DesktopSession::setGlobals(const QStringList &interfaces)
{
    if (m_kind != Kind::Wayland)
        return;
    const auto offers = [&](const char *name) { return interfaces.contains(QLatin1String(name)); };
    if (offers("zwlr_foreign_toplevel_manager_v1")) {
        m_family = Family::Wlroots;
        m_tracking = Tracking::ForeignToplevels;
    } else if (m_family == Family::Kde) {
        m_tracking = Tracking::KWinScript;
    } else if (m_family == Family::Gnome) {
        m_tracking = Tracking::GnomeShellExtension;
    }
    if (offers("ext_idle_notifier_v1"))
        m_idle = Idle::ExtIdleNotifier;
    else if (offers("org_kde_kwin_idle"))
        m_idle = Idle::KdeIdle;
    else if (m_family == Family::Gnome)
        m_idle = Idle::MutterIdleMonitor;
    // The keystroke is typed only into a window known to be the browser's, which needs the window list.
    // KWin offers its fake input only to an executable its desktop entry grants it to.
    if (m_tracking == Tracking::ForeignToplevels && offers("zwp_virtual_keyboard_manager_v1"))
        m_closeTab = CloseTab::VirtualKeyboard;
    else if (m_tracking == Tracking::KWinScript && offers("org_kde_kwin_fake_input"))
        m_closeTab = CloseTab::KdeFakeInput;
    else if (m_tracking == Tracking::GnomeShellExtension)
        m_closeTab = CloseTab::GnomeShellExtension;
}

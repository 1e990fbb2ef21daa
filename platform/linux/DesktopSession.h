#pragma once

#include <QByteArray>
#include <QStringList>

// What kind of desktop session the app runs in, and so which implementation serves each platform
// service. Read once at start from the session's environment and, in a Wayland session, from the
// globals the compositor offers; the X11 layer serves whatever no Wayland interface covers (in a
// Wayland session it then sees XWayland windows only).
class DesktopSession
{
public:
    enum class Kind { X11, Wayland };
    enum class Family { Other, Wlroots, Kde, Gnome };
    enum class Tracking { X11, ForeignToplevels, KWinScript, GnomeShellExtension };
    enum class Idle { X11, ExtIdleNotifier, KdeIdle, MutterIdleMonitor };
    enum class CloseTab { X11, VirtualKeyboard, KdeFakeInput, GnomeShellExtension };

    // The session as its variables describe it: XDG_SESSION_TYPE when it names x11 or wayland, else
    // a WAYLAND_DISPLAY; the family from XDG_CURRENT_DESKTOP.
    static DesktopSession fromEnvironment(const QByteArray &sessionType, const QByteArray &waylandDisplay,
                                          const QByteArray &currentDesktop);
    static DesktopSession fromEnvironment();

    // Completes a Wayland session with the interfaces its compositor offers (their names), which
    // decide over the desktop's name: a compositor that offers foreign-toplevel management is served
    // as a wlroots one whatever it calls itself. KWin and GNOME Shell, which offer no window list to
    // clients, are followed through our KWin script and our Shell extension; whether those run is
    // known only once they are asked.
    void setGlobals(const QStringList &interfaces);

    Kind kind() const { return m_kind; }
    Family family() const { return m_family; }
    Tracking tracking() const { return m_tracking; }
    Idle idle() const { return m_idle; }
    CloseTab closeTab() const { return m_closeTab; }

private:
    Kind m_kind = Kind::X11;
    Family m_family = Family::Other;
    Tracking m_tracking = Tracking::X11;
    Idle m_idle = Idle::X11;
    CloseTab m_closeTab = CloseTab::X11;
};

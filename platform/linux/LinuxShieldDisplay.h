#pragma once

#include <QList>
#include <QPointer>

#include <functional>

#include <xcb/xcb.h>

#include "platform/ShieldDisplay.h"

class CompositorWindows;
class DesktopSession;
class ShieldWindowSupport;
class XcbConnection;

// The shield on X11: a window that bypasses the window manager (override-redirect), so it covers the
// screen on every desktop, above full-screen windows; while it shows it is put back on top whenever
// another window rises above it. The shield also takes the keyboard from the window it covers, in a
// Wayland session where the compositor lets it (wlroots, and KWin and GNOME Shell through our script or
// extension).
class LinuxShieldDisplay final : public ShieldDisplay
{
public:
    // session: the desktop session as the platform completes it, read whenever a shield shows.
    LinuxShieldDisplay(XcbConnection *connection, const DesktopSession *session);

    // The compositor's window list, where it can hold the keyboard for a shield; none: it cannot.
    void setCompositorWindows(CompositorWindows *windows) { m_windows = windows; }

    std::optional<QRect> mainScreenFrame() const override;
    Qt::WindowFlags windowFlags() const override;
    std::unique_ptr<QObject> keepOnTop(QWindow *window) override;
    std::unique_ptr<QObject> keepOnTopWithFocus(QWindow *window) override;
    bool showsTranslucentWindows() const override;

    // Runs `type`, which types keys meant for the given window, with the hold on the keyboard of a
    // shield over that window stepped aside for them; returns what `type` returned.
    bool typeInto(xcb_window_t window, const std::function<bool()> &type);
    // The same for keys typed through the compositor, which go to the app in front.
    bool typeThroughCompositor(const std::function<bool()> &type);

private:
    XcbConnection *m_connection;
    const DesktopSession *m_session;
    CompositorWindows *m_windows = nullptr;
    // The shields that took the keyboard; each goes when its owner ends it.
    QList<QPointer<ShieldWindowSupport>> m_holds;
};

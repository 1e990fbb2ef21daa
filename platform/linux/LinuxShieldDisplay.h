#pragma once

#include "platform/ShieldDisplay.h"

class XcbConnection;

// The shield on X11: a window that bypasses the window manager (override-redirect), so it covers the
// screen on every desktop, above full-screen windows, and is never given the keyboard focus; while it
// shows it is put back on top whenever another window rises above it.
class LinuxShieldDisplay final : public ShieldDisplay
{
public:
    explicit LinuxShieldDisplay(XcbConnection *connection);

    std::optional<QRect> mainScreenFrame() const override;
    Qt::WindowFlags windowFlags() const override;
    std::unique_ptr<QObject> keepOnTop(QWindow *window) override;

private:
    XcbConnection *m_connection;
};

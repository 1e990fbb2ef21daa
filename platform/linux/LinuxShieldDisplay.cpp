#include "platform/linux/LinuxShieldDisplay.h"

#include "platform/linux/DesktopSession.h"
#include "platform/linux/ShieldWindowSupport.h"

LinuxShieldDisplay::LinuxShieldDisplay(XcbConnection *connection)
    : m_connection(connection)
{
}

std::optional<QRect> LinuxShieldDisplay::mainScreenFrame() const
{
    return ShieldWindowSupport::mainScreenGeometry();
}

Qt::WindowFlags LinuxShieldDisplay::windowFlags() const
{
    return ShieldWindowSupport::windowFlags();
}

std::unique_ptr<QObject> LinuxShieldDisplay::keepOnTop(QWindow *window)
{
    auto support = std::make_unique<ShieldWindowSupport>(window, m_connection);
    support->raise();
    return support;
}

std::unique_ptr<QObject> LinuxShieldDisplay::keepOnTopWithFocus(QWindow *window)
{
    auto support = std::make_unique<ShieldWindowSupport>(window, m_connection);
    support->raise();
    // Through XWayland the keyboard of a native Wayland app is the compositor's to give, not ours.
    if (DesktopSession::fromEnvironment().kind() == DesktopSession::Kind::X11)
        support->takeFocus();
    return support;
}

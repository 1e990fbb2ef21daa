#include "platform/linux/LinuxShieldDisplay.h"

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

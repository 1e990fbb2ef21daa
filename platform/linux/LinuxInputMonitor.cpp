#include "platform/linux/LinuxInputMonitor.h"

#include "platform/linux/X11Input.h"

LinuxInputMonitor::LinuxInputMonitor(XcbConnection *connection)
    : m_connection(connection)
{
}

double LinuxInputMonitor::secondsSinceLastInput() const
{
    const auto idle = X11Input::sinceLastInput(m_connection);
    return idle ? double(idle->count()) / 1000.0 : 0.0;
}

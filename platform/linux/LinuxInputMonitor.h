#pragma once

#include "platform/InputMonitor.h"

class XcbConnection;

// Idle time from the X server's screen-saver extension: the time since the last input of any kind.
class LinuxInputMonitor final : public InputMonitor
{
public:
    explicit LinuxInputMonitor(XcbConnection *connection);
    double secondsSinceLastInput() const override;

private:
    XcbConnection *m_connection;
};

#pragma once

#include "platform/AccessibilityObserver.h"

class ActiveWindowWatcher;
class ProcessWindowObserver;
class XcbConnection;

// The accessibility observer of one process, from the property events of its X windows.
class LinuxAccessibilityObserver final : public AccessibilityObserver
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinuxAccessibilityObserver)

public:
    LinuxAccessibilityObserver(ProcessId processId, XcbConnection *connection, ActiveWindowWatcher *activeWindows);
    ~LinuxAccessibilityObserver() override;

private:
    ProcessWindowObserver *m_windows;
};

#include "platform/linux/LinuxAccessibilityObserver.h"

#include "platform/linux/ProcessWindowObserver.h"

LinuxAccessibilityObserver::LinuxAccessibilityObserver(ProcessId processId, XcbConnection *connection,
                                                       ActiveWindowWatcher *activeWindows)
    : AccessibilityObserver(processId)
    , m_windows(new ProcessWindowObserver(connection, activeWindows, this))
{
    connect(m_windows, &ProcessWindowObserver::titleChanged, this, [this] { emit eventObserved(Event::TitleChanged); });
    connect(m_windows, &ProcessWindowObserver::focusedWindowChanged, this,
            [this] { emit eventObserved(Event::FocusedWindowChanged); });
    connect(m_windows, &ProcessWindowObserver::windowAdded, this,
            [this] { emit eventObserved(Event::MainWindowChanged); });
    m_windows->watch(pid_t(processId));
}

LinuxAccessibilityObserver::~LinuxAccessibilityObserver() = default;

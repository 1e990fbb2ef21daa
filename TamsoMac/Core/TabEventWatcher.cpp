#include "TamsoMac/Core/TabEventWatcher.h"

#include "platform/Accessibility.h"
#include "platform/Platform.h"

TabEventWatcher::TabEventWatcher(QObject *parent)
    : QObject(parent)
{
}

TabEventWatcher::~TabEventWatcher()
{
    stop();
}

void TabEventWatcher::watch(ProcessId pid)
{
    if (pid == m_watchedPid)
        return;
    stop();
    std::unique_ptr<AccessibilityObserver> observer = Platform::accessibility().observe(pid);
    if (!observer)
        return;
    connect(observer.get(), &AccessibilityObserver::eventObserved, this, [this](AccessibilityObserver::Event) {
        if (onEvent)
            onEvent();
    });
    m_observer = std::move(observer);
    m_watchedPid = pid;
}

void TabEventWatcher::stop()
{
    m_observer.reset();
    m_watchedPid = 0;
}

#include "FakeAccessibility.h"

void FakeAccessibility::changeTitle(ProcessId processId, const QString &title)
{
    m_title = title;
    fire(processId, AccessibilityObserver::Event::TitleChanged);
}

void FakeAccessibility::fire(ProcessId processId, AccessibilityObserver::Event event)
{
    const QList<QPointer<AccessibilityObserver>> observers = m_observers;
    for (const QPointer<AccessibilityObserver> &observer : observers) {
        if (observer && observer->processId() == processId)
            emit observer->eventObserved(event);
    }
}

QList<ProcessId> FakeAccessibility::observedProcesses() const
{
    QList<ProcessId> processes;
    for (const QPointer<AccessibilityObserver> &observer : m_observers) {
        if (observer)
            processes.append(observer->processId());
    }
    return processes;
}

std::unique_ptr<AccessibilityObserver> FakeAccessibility::observe(ProcessId processId)
{
    ++m_observeCalls;
    m_observers.removeIf([](const QPointer<AccessibilityObserver> &o) { return o.isNull(); });
    if (m_observeFails || processId <= 0)
        return nullptr;
    auto observer = std::make_unique<AccessibilityObserver>(processId);
    m_observers.append(observer.get());
    return observer;
}

#include "platform/linux/WaylandAccessibility.h"

#include "platform/linux/CompositorWindows.h"
#include "platform/linux/ProcessIdentity.h"

WaylandAccessibility::WaylandAccessibility(CompositorWindows *windows)
    : m_windows(windows)
{
}

bool WaylandAccessibility::isProcessTrusted() const
{
    return m_windows->isAvailable();
}

void WaylandAccessibility::requestTrust()
{
    m_windows->requestTrust();
}

std::optional<QString> WaylandAccessibility::focusedWindowTitle() const
{
    const CompositorWindows::Window active = m_windows->active();
    if (active.id == 0 || active.title.isEmpty())
        return std::nullopt;
    return active.title;
}

std::unique_ptr<AccessibilityObserver> WaylandAccessibility::observe(ProcessId processId)
{
    if (!m_windows->isAvailable() || !ProcessIdentity::of(pid_t(processId)))
        return nullptr;
    auto observer = std::make_unique<AccessibilityObserver>(processId);
    AccessibilityObserver *raw = observer.get();
    // Only the focused window's process is known for sure, so changes count while it is in front: the
    // title path reads the focused window anyway.
    const auto inFront = [this, processId] { return m_windows->activeProcess() == processId; };
    QObject::connect(m_windows, &CompositorWindows::titleChanged, raw, [this, raw, inFront](quint64 id) {
        if (m_windows->active().id == id && inFront())
            emit raw->eventObserved(AccessibilityObserver::Event::TitleChanged);
    });
    QObject::connect(m_windows, &CompositorWindows::windowActivated, raw, [raw, inFront](quint64) {
        if (inFront())
            emit raw->eventObserved(AccessibilityObserver::Event::FocusedWindowChanged);
    });
    return observer;
}

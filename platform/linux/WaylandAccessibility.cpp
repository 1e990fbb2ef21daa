#include "platform/linux/WaylandAccessibility.h"

#include "platform/linux/ForeignToplevelTracker.h"
#include "platform/linux/ProcessIdentity.h"
#include "platform/linux/WlrootsWorkspace.h"

WaylandAccessibility::WaylandAccessibility(ForeignToplevelTracker *toplevels, const WlrootsWorkspace *workspace)
    : m_toplevels(toplevels)
    , m_workspace(workspace)
{
}

bool WaylandAccessibility::isProcessTrusted() const
{
    return m_toplevels->isAvailable();
}

void WaylandAccessibility::requestTrust()
{
}

std::optional<QString> WaylandAccessibility::focusedWindowTitle() const
{
    const ForeignToplevelTracker::Toplevel active = m_toplevels->active();
    if (active.id == 0 || active.title.isEmpty())
        return std::nullopt;
    return active.title;
}

std::unique_ptr<AccessibilityObserver> WaylandAccessibility::observe(ProcessId processId)
{
    if (!m_toplevels->isAvailable() || !ProcessIdentity::of(pid_t(processId)))
        return nullptr;
    auto observer = std::make_unique<AccessibilityObserver>(processId);
    AccessibilityObserver *raw = observer.get();
    // Only the focused window's process is known for sure, so changes count while it is in front: the
    // title path reads the focused window anyway.
    const auto inFront = [this, processId] { return m_workspace->activeProcess() == processId; };
    QObject::connect(m_toplevels, &ForeignToplevelTracker::titleChanged, raw, [this, raw, inFront](quint64 id) {
        if (m_toplevels->active().id == id && inFront())
            emit raw->eventObserved(AccessibilityObserver::Event::TitleChanged);
    });
    QObject::connect(m_toplevels, &ForeignToplevelTracker::toplevelActivated, raw, [raw, inFront](quint64) {
        if (inFront())
            emit raw->eventObserved(AccessibilityObserver::Event::FocusedWindowChanged);
    });
    return observer;
}

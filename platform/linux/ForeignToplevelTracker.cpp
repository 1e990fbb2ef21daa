#include "platform/linux/ForeignToplevelTracker.h"

#include <wayland-client.h>
#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>

#include "platform/linux/SwayIpc.h"
#include "platform/linux/WaylandConnection.h"

namespace {

void ignoreOutput(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *)
{
}

void ignoreParent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *)
{
}

} // namespace

ForeignToplevelTracker::ForeignToplevelTracker(WaylandConnection *connection, const SwayIpc *sway, QObject *parent)
    : CompositorWindows(parent)
    , m_connection(connection)
    , m_sway(sway)
{
    m_manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
        connection->bind(&zwlr_foreign_toplevel_manager_v1_interface, 3));
    if (!m_manager)
        return;
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {
        .toplevel = &ForeignToplevelTracker::handleToplevel,
        .finished = &ForeignToplevelTracker::handleFinished,
    };
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
    // The windows open now arrive with their details before the constructor returns.
    connection->roundtrip();
    connection->roundtrip();
}

ForeignToplevelTracker::~ForeignToplevelTracker()
{
    for (Entry *entry : std::as_const(m_entries)) {
        zwlr_foreign_toplevel_handle_v1_destroy(entry->handle);
        delete entry;
    }
    if (m_manager) {
        zwlr_foreign_toplevel_manager_v1_stop(m_manager);
        m_connection->flush();
    }
}

QList<CompositorWindows::Window> ForeignToplevelTracker::windows() const
{
    QList<Window> list;
    for (const Entry *entry : m_entries) {
        if (entry->announced)
            list << entry->current;
    }
    return list;
}

CompositorWindows::Window ForeignToplevelTracker::active() const
{
    for (const Entry *entry : m_entries) {
        if (entry->announced && entry->current.activated)
            return entry->current;
    }
    return {};
}

ProcessId ForeignToplevelTracker::processOf(const Window &window) const
{
    if (!m_sway || !m_sway->isAvailable())
        return 0;
    // The tree tells the focused window apart from others of the same application, an unfocused one
    // only when its application has a single process.
    if (window.activated)
        return m_sway->focusedProcess(window.appId).value_or(0);
    const QList<ProcessId> pids = m_sway->processesOf(window.appId);
    return pids.size() == 1 ? pids.first() : 0;
}

bool ForeignToplevelTracker::hideProcess(ProcessId processId)
{
    return processId != 0 && m_sway && m_sway->isAvailable() && m_sway->hideProcess(processId);
}

bool ForeignToplevelTracker::close(quint64 id)
{
    for (Entry *entry : std::as_const(m_entries)) {
        if (entry->current.id == id) {
            zwlr_foreign_toplevel_handle_v1_close(entry->handle);
            m_connection->flush();
            return true;
        }
    }
    return false;
}

bool ForeignToplevelTracker::minimize(quint64 id)
{
    for (Entry *entry : std::as_const(m_entries)) {
        if (entry->current.id == id) {
            zwlr_foreign_toplevel_handle_v1_set_minimized(entry->handle);
            m_connection->flush();
            return true;
        }
    }
    return false;
}

void ForeignToplevelTracker::apply(Entry *entry)
{
    const Window before = entry->current;
    const bool wasAnnounced = entry->announced;
    entry->current = entry->pending;
    entry->announced = true;
    if (!wasAnnounced)
        emit windowAdded(entry->current.id);
    else if (before.title != entry->current.title)
        emit titleChanged(entry->current.id);
    if (entry->current.activated && (!wasAnnounced || !before.activated))
        emit windowActivated(entry->current.id);
}

void ForeignToplevelTracker::remove(Entry *entry)
{
    const quint64 id = entry->current.id;
    const bool announced = entry->announced;
    m_entries.removeOne(entry);
    zwlr_foreign_toplevel_handle_v1_destroy(entry->handle);
    delete entry;
    if (announced)
        emit windowClosed(id);
}

void ForeignToplevelTracker::handleToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *,
                                            zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *self = static_cast<ForeignToplevelTracker *>(data);
    auto *entry = new Entry;
    entry->handle = handle;
    entry->pending.id = self->m_nextId++;
    entry->current.id = entry->pending.id;
    entry->tracker = self;
    self->m_entries.append(entry);
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {
        .title = &ForeignToplevelTracker::handleTitle,
        .app_id = &ForeignToplevelTracker::handleAppId,
        .output_enter = &ignoreOutput,
        .output_leave = &ignoreOutput,
        .state = &ForeignToplevelTracker::handleState,
        .done = &ForeignToplevelTracker::handleDone,
        .closed = &ForeignToplevelTracker::handleClosed,
        .parent = &ignoreParent,
    };
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, entry);
}

void ForeignToplevelTracker::handleFinished(void *data, zwlr_foreign_toplevel_manager_v1 *manager)
{
    auto *self = static_cast<ForeignToplevelTracker *>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    self->m_manager = nullptr;
}

void ForeignToplevelTracker::handleTitle(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *title)
{
    static_cast<Entry *>(data)->pending.title = QString::fromUtf8(title);
}

void ForeignToplevelTracker::handleAppId(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *appId)
{
    static_cast<Entry *>(data)->pending.appId = QString::fromUtf8(appId);
}

void ForeignToplevelTracker::handleState(void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *state)
{
    bool activated = false;
    const auto *values = static_cast<const quint32 *>(state->data);
    for (size_t i = 0; i < state->size / sizeof(quint32); ++i) {
        if (values[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
            activated = true;
    }
    static_cast<Entry *>(data)->pending.activated = activated;
}

void ForeignToplevelTracker::handleDone(void *data, zwlr_foreign_toplevel_handle_v1 *)
{
    auto *entry = static_cast<Entry *>(data);
    entry->tracker->apply(entry);
}

void ForeignToplevelTracker::handleClosed(void *data, zwlr_foreign_toplevel_handle_v1 *)
{
    auto *entry = static_cast<Entry *>(data);
    entry->tracker->remove(entry);
}

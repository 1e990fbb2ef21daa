#pragma once

#include <QList>

#include "platform/linux/CompositorWindows.h"

struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;
class SwayIpc;
class WaylandConnection;

// Follows a wlroots compositor's list of toplevel windows (native Wayland and XWayland alike) through
// the foreign-toplevel protocol: app ids, titles, which one is active. Changes count once the
// compositor marks them done, so a window that arrives with its title and focus is reported whole.
// The protocol names no processes: sway's window tree tells them where sway runs.
class ForeignToplevelTracker final : public CompositorWindows
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForeignToplevelTracker)

public:
    ForeignToplevelTracker(WaylandConnection *connection, const SwayIpc *sway, QObject *parent = nullptr);
    ~ForeignToplevelTracker() override;

    bool isAvailable() const override { return m_manager != nullptr; }
    QList<Window> windows() const override;
    Window active() const override;
    ProcessId processOf(const Window &window) const override;
    bool close(quint64 id) override;
    bool minimize(quint64 id) override;
    // sway keeps no minimised state; its scratchpad is where windows go out of sight.
    bool hideProcess(ProcessId processId) override;

private:
    struct Entry
    {
        Window current;
        Window pending;
        bool announced = false;
        zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
        ForeignToplevelTracker *tracker = nullptr;
    };

    static void handleToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *manager,
                               zwlr_foreign_toplevel_handle_v1 *handle);
    static void handleFinished(void *data, zwlr_foreign_toplevel_manager_v1 *manager);
    static void handleTitle(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *title);
    static void handleAppId(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *appId);
    static void handleState(void *data, zwlr_foreign_toplevel_handle_v1 *handle, struct wl_array *state);
    static void handleDone(void *data, zwlr_foreign_toplevel_handle_v1 *handle);
    static void handleClosed(void *data, zwlr_foreign_toplevel_handle_v1 *handle);
    void apply(Entry *entry);
    void remove(Entry *entry);

    WaylandConnection *m_connection;
    const SwayIpc *m_sway;
    zwlr_foreign_toplevel_manager_v1 *m_manager = nullptr;
    QList<Entry *> m_entries;
    quint64 m_nextId = 1;
};

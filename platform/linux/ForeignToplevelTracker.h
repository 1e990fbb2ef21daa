#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;
class WaylandConnection;

// Follows the compositor's list of toplevel windows (native Wayland and XWayland alike) through the
// wlroots foreign-toplevel protocol: app ids, titles, which one is active. Changes count once the
// compositor marks them done, so a window that arrives with its title and focus is reported whole.
class ForeignToplevelTracker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForeignToplevelTracker)

public:
    struct Toplevel
    {
        quint64 id = 0; // ours, never reused
        QString appId;
        QString title;
        bool activated = false;
    };

    explicit ForeignToplevelTracker(WaylandConnection *connection, QObject *parent = nullptr);
    ~ForeignToplevelTracker() override;

    bool isAvailable() const { return m_manager != nullptr; }
    // Every toplevel the compositor has announced in full, oldest first.
    QList<Toplevel> toplevels() const;
    // The active toplevel; id 0 when none is.
    Toplevel active() const;

    // Requests for a toplevel; false when it is gone.
    bool close(quint64 id);
    bool minimize(quint64 id);

signals:
    void toplevelAdded(quint64 id);
    // A toplevel became the active one.
    void toplevelActivated(quint64 id);
    void titleChanged(quint64 id);
    void toplevelClosed(quint64 id);

private:
    struct Entry
    {
        Toplevel current;
        Toplevel pending;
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
    zwlr_foreign_toplevel_manager_v1 *m_manager = nullptr;
    QList<Entry *> m_entries;
    quint64 m_nextId = 1;
};

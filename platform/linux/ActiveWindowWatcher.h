#pragma once

#include <QObject>

#include <xcb/xcb.h>

class XcbConnection;

// Follows the window manager's _NET_ACTIVE_WINDOW and _NET_CLIENT_LIST through property events on the
// root window: nothing is polled. Window managers set the active window to none for a moment while
// switching, and some write the same value again; neither reaches activeWindowChanged().
class ActiveWindowWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActiveWindowWatcher)

public:
    explicit ActiveWindowWatcher(XcbConnection *connection, QObject *parent = nullptr);
    ~ActiveWindowWatcher() override;

    // The active window as last reported (none before the first one).
    xcb_window_t activeWindow() const { return m_active; }

signals:
    void activeWindowChanged(xcb_window_t window);
    void clientListChanged();

private:
    void handleEvent(const xcb_generic_event_t *event);

    XcbConnection *m_connection;
    xcb_window_t m_active = XCB_WINDOW_NONE;
    xcb_atom_t m_activeAtom = XCB_ATOM_NONE;
    xcb_atom_t m_clientListAtom = XCB_ATOM_NONE;
};

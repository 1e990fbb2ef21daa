#pragma once

#include <QList>
#include <QObject>

#include <sys/types.h>
#include <xcb/xcb.h>

class ActiveWindowWatcher;
class XcbConnection;

// Watches the windows of one process for what a browser's tab switch changes: a window's title, the
// active window moving between its windows, and a window of it appearing. One process at a time;
// watching another replaces the old observation.
class ProcessWindowObserver final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcessWindowObserver)

public:
    ProcessWindowObserver(XcbConnection *connection, ActiveWindowWatcher *activeWindows, QObject *parent = nullptr);
    ~ProcessWindowObserver() override;

    // Watching the same process again changes nothing.
    void watch(pid_t pid);
    void stop();
    pid_t watchedPid() const { return m_pid; }

signals:
    // A window of the process changed its title.
    void titleChanged();
    // The active window moved to one of the process's windows.
    void focusedWindowChanged();
    // The process showed another window.
    void windowAdded();

private:
    void handleEvent(const xcb_generic_event_t *event);
    void refreshWindows();

    XcbConnection *m_connection;
    ActiveWindowWatcher *m_activeWindows;
    pid_t m_pid = 0;
    QList<xcb_window_t> m_windows;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
};

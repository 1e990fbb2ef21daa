#include "platform/linux/ProcessWindowObserver.h"

#include "platform/linux/ActiveWindowWatcher.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/XcbConnection.h"

ProcessWindowObserver::ProcessWindowObserver(XcbConnection *connection, ActiveWindowWatcher *activeWindows,
                                             QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_activeWindows(activeWindows)
{
    if (!m_connection->isConnected())
        return;
    m_netWmName = m_connection->atom("_NET_WM_NAME");
    connect(m_connection, &XcbConnection::eventReceived, this, &ProcessWindowObserver::handleEvent);
    connect(m_activeWindows, &ActiveWindowWatcher::activeWindowChanged, this, [this](xcb_window_t window) {
        if (m_pid != 0 && m_windows.contains(window))
            emit focusedWindowChanged();
    });
    connect(m_activeWindows, &ActiveWindowWatcher::clientListChanged, this, [this] {
        if (m_pid == 0)
            return;
        const QList<xcb_window_t> old = m_windows;
        refreshWindows();
        // A new window of the process (a new browser window is a new main window); a closed one moves
        // the focus, which the active-window change reports.
        for (xcb_window_t window : std::as_const(m_windows)) {
            if (!old.contains(window)) {
                emit windowAdded();
                break;
            }
        }
    });
}

ProcessWindowObserver::~ProcessWindowObserver()
{
    stop();
}

void ProcessWindowObserver::watch(pid_t pid)
{
    if (pid == m_pid)
        return;
    stop();
    if (pid <= 0 || !m_connection->isConnected())
        return;
    m_pid = pid;
    refreshWindows();
}

void ProcessWindowObserver::stop()
{
    for (xcb_window_t window : std::as_const(m_windows))
        m_connection->deselectEvents(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_windows.clear();
    m_pid = 0;
}

void ProcessWindowObserver::refreshWindows()
{
    QList<xcb_window_t> current;
    for (xcb_window_t window : X11Window::clientList(m_connection)) {
        if (X11Window(m_connection, window).pid() == m_pid)
            current << window;
    }
    for (xcb_window_t window : std::as_const(m_windows)) {
        if (!current.contains(window))
            m_connection->deselectEvents(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    }
    for (xcb_window_t window : std::as_const(current)) {
        if (!m_windows.contains(window))
            m_connection->selectEvents(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    }
    m_windows = current;
}

void ProcessWindowObserver::handleEvent(const xcb_generic_event_t *event)
{
    if (m_pid == 0 || (event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (!m_windows.contains(notify->window))
        return;
    if (notify->atom == m_netWmName || notify->atom == XCB_ATOM_WM_NAME)
        emit titleChanged();
}

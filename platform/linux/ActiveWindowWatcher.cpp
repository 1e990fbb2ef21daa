#include "platform/linux/ActiveWindowWatcher.h"

#include "platform/linux/X11Window.h"
#include "platform/linux/XcbConnection.h"

ActiveWindowWatcher::ActiveWindowWatcher(XcbConnection *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    if (!m_connection->isConnected())
        return;
    m_activeAtom = m_connection->atom("_NET_ACTIVE_WINDOW");
    m_clientListAtom = m_connection->atom("_NET_CLIENT_LIST");
    connect(m_connection, &XcbConnection::eventReceived, this, &ActiveWindowWatcher::handleEvent);
    m_connection->selectEvents(m_connection->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_active = X11Window::activeWindow(m_connection);
}

ActiveWindowWatcher::~ActiveWindowWatcher()
{
    if (m_connection->isConnected())
        m_connection->deselectEvents(m_connection->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
}

void ActiveWindowWatcher::handleEvent(const xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (notify->window != m_connection->root())
        return;
    if (notify->atom == m_clientListAtom) {
        emit clientListChanged();
        return;
    }
    if (notify->atom != m_activeAtom)
        return;
    const xcb_window_t active = X11Window::activeWindow(m_connection);
    if (active == XCB_WINDOW_NONE || active == m_active)
        return;
    m_active = active;
    emit activeWindowChanged(active);
}

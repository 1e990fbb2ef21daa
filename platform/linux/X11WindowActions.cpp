#include "platform/linux/X11WindowActions.h"

#include <cstring>

#include "platform/linux/XcbConnection.h"

namespace {

// A message about `window` with up to three 32-bit values, sent to `destination` for those who listen
// with `mask`.
void sendMessage(XcbConnection *connection, xcb_window_t destination, uint32_t mask, xcb_window_t window,
                 xcb_atom_t type, uint32_t d0, uint32_t d1 = 0, uint32_t d2 = 0)
{
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = d0;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    xcb_send_event(connection->connection(), 0, destination, mask, reinterpret_cast<const char *>(&message));
}

// A request to the window manager, which listens on the root window.
void sendToRoot(XcbConnection *connection, xcb_window_t window, xcb_atom_t type, uint32_t d0, uint32_t d1 = 0)
{
    sendMessage(connection, connection->root(),
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, window, type, d0, d1);
}

bool windowManagerSupports(XcbConnection *connection, xcb_atom_t hint)
{
    return connection->property32(connection->root(), connection->atom("_NET_SUPPORTED"), XCB_ATOM_ATOM).contains(hint);
}

} // namespace

void X11WindowActions::iconify(XcbConnection *connection, xcb_window_t window)
{
    if (!connection->isConnected() || window == XCB_WINDOW_NONE)
        return;
    constexpr uint32_t iconicState = 3;
    sendToRoot(connection, window, connection->atom("WM_CHANGE_STATE"), iconicState);
    connection->flush();
}

bool X11WindowActions::requestClose(XcbConnection *connection, xcb_window_t window)
{
    if (!connection->isConnected() || window == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t netClose = connection->atom("_NET_CLOSE_WINDOW");
    if (windowManagerSupports(connection, netClose)) {
        constexpr uint32_t sourcePager = 2;
        sendToRoot(connection, window, netClose, XCB_CURRENT_TIME, sourcePager);
        connection->flush();
        return true;
    }
    const xcb_atom_t protocols = connection->atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = connection->atom("WM_DELETE_WINDOW");
    if (!connection->property32(window, protocols, XCB_ATOM_ATOM).contains(deleteWindow))
        return false;
    sendMessage(connection, window, XCB_EVENT_MASK_NO_EVENT, window, protocols, deleteWindow, XCB_CURRENT_TIME);
    connection->flush();
    return true;
}

void X11WindowActions::activate(XcbConnection *connection, xcb_window_t window)
{
    if (!connection->isConnected() || window == XCB_WINDOW_NONE)
        return;
    constexpr uint32_t sourcePager = 2;
    sendToRoot(connection, window, connection->atom("_NET_ACTIVE_WINDOW"), sourcePager, XCB_CURRENT_TIME);
    connection->flush();
}

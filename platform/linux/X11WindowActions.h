#pragma once

#include <xcb/xcb.h>

class XcbConnection;

// Requests to the window manager about a client window, by the conventions of ICCCM and EWMH.
class X11WindowActions
{
public:
    // Asks for the window to be iconified (ICCCM WM_CHANGE_STATE).
    static void iconify(XcbConnection *connection, xcb_window_t window);
    // Asks for the window to be closed as its close button would: through the window manager
    // (_NET_CLOSE_WINDOW) where it supports that, else by WM_DELETE_WINDOW when the window takes it.
    // False when neither applies.
    static bool requestClose(XcbConnection *connection, xcb_window_t window);
    // Asks for the window to become the active one (_NET_ACTIVE_WINDOW, as a pager would).
    static void activate(XcbConnection *connection, xcb_window_t window);
};

#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <sys/types.h>
#include <xcb/xcb.h>

class XcbConnection;

// Reads what a client window says about itself, by the conventions of ICCCM and EWMH. Every read is
// one round trip; a window that vanished reads as empty.
class X11Window
{
public:
    X11Window(XcbConnection *connection, xcb_window_t window);

    xcb_window_t id() const { return m_window; }

    // The process that owns the window: asked of the server (X-Resource), which knows the real id even
    // for a client in a sandbox's own process namespace; else the window's _NET_WM_PID. 0 when unknown
    // or when the window is gone.
    pid_t pid() const;
    // Whether the server still has the window.
    bool exists() const;
    // WM_CLASS: the instance name and the class name.
    QString instanceName() const;
    QString className() const;
    // _GTK_APPLICATION_ID, set by GTK applications to their application (and desktop) id.
    QString gtkApplicationId() const;
    // _NET_WM_NAME in UTF-8, else the legacy WM_NAME.
    QString title() const;
    // The largest of the window's own icons (_NET_WM_ICON) no larger than the given size.
    QImage icon(int maxSize = 128) const;
    bool isIconic() const;

    // The active window (_NET_ACTIVE_WINDOW of the root window); XCB_WINDOW_NONE when there is none.
    static xcb_window_t activeWindow(XcbConnection *connection);
    // The managed client windows (_NET_CLIENT_LIST), oldest first.
    static QList<xcb_window_t> clientList(XcbConnection *connection);

    // Decodes a legacy text property: STRING is Latin-1, UTF8_STRING is UTF-8, COMPOUND_TEXT keeps its
    // Latin-1 and UTF-8 segments.
    static QString decodeText(XcbConnection *connection, xcb_atom_t type, const QByteArray &data);

private:
    QByteArray wmClass() const;

    XcbConnection *m_connection;
    xcb_window_t m_window;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include <xcb/xcb.h>

class QSocketNotifier;

// The platform layer's own connection to the X server named by $DISPLAY, separate from whatever
// connection the Qt platform plugin holds, so it works the same under every plugin (and on XWayland).
// Events are read when the socket has data and before the event loop sleeps (a reply read may have
// queued some), and handed out on the main thread through eventReceived().
class XcbConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XcbConnection)

public:
    XcbConnection();
    ~XcbConnection() override;

    static XcbConnection *shared();

    bool isConnected() const { return m_connection != nullptr; }
    xcb_connection_t *connection() const { return m_connection; }
    xcb_screen_t *screen() const { return m_screen; }
    // The number of that screen on its display (the N of ":0.N").
    int screenNumber() const { return m_screenNumber; }
    xcb_window_t root() const;

    // The atom of a name, interned on first use and cached; 0 without a connection.
    xcb_atom_t atom(const char *name);

    // Adds to the events this connection receives of a window. Each call is matched by one
    // deselectEvents() with the same mask; the window keeps a bit while any caller still wants it.
    void selectEvents(xcb_window_t window, uint32_t mask);
    void deselectEvents(xcb_window_t window, uint32_t mask);

    struct Property
    {
        xcb_atom_t type = XCB_ATOM_NONE;
        uint8_t format = 0;
        QByteArray data;
    };
    // Reads a property (up to maxBytes); absent when the window or the property does not exist.
    std::optional<Property> property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type = XCB_ATOM_ANY,
                                     uint32_t maxBytes = 256 * 1024);
    // A property of 32-bit items (CARDINAL, WINDOW, ATOM).
    QList<uint32_t> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type = XCB_ATOM_ANY);

    // The first event code of an extension, or absent when the server lacks it.
    std::optional<uint8_t> extensionFirstEvent(xcb_extension_t *extension);
    bool hasExtension(xcb_extension_t *extension);

    void flush();
    enum Source { SocketAndQueue, QueuedOnly };
    // Hands out every event that has arrived: read from the socket, or only those xcb has queued.
    void dispatchEvents(Source source = SocketAndQueue);
    // Reads events until one that `wanted` accepts has come (true) or the timeout has passed (false),
    // handing out none of them meanwhile: they go out from the event loop as usual, so nothing that
    // listens runs in the middle of the caller's work.
    bool waitForEvent(const std::function<bool(const xcb_generic_event_t *)> &wanted,
                      std::chrono::milliseconds timeout);

signals:
    // The event type without the "sent" bit is (event->response_type & 0x7f).
    void eventReceived(const xcb_generic_event_t *event);

private:
    void handleConnectionError();
    void scheduleHeldDispatch();

    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
    int m_screenNumber = 0;
    QSocketNotifier *m_notifier = nullptr;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    QHash<xcb_window_t, QList<uint32_t>> m_eventMasks;
    bool m_dispatching = false;
    // Events read by waitForEvent, not handed out yet; each freed once handed out.
    std::deque<xcb_generic_event_t *> m_held;
};

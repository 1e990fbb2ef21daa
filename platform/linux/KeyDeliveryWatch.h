#pragma once

#include <QtGlobal>

#include <chrono>
#include <cstdint>

#include <xcb/xcb.h>

class XcbConnection;

// Tells when the X server has delivered keys typed from elsewhere, whichever window they went to.
// Keys that a Wayland compositor types into an X11 app reach XWayland by another road than our own
// requests do, so a request of ours sent after them (moving the input focus away, say) may be carried
// out first. The server hands XInput 2 raw key events to whoever asks, in the same pass in which it
// delivers the key to the focused window, so once their raw release has come, the keys are where the
// focus sent them.
class KeyDeliveryWatch final
{
    Q_DISABLE_COPY_MOVE(KeyDeliveryWatch)

public:
    // Listens from now on, until this object ends.
    explicit KeyDeliveryWatch(XcbConnection *connection);
    ~KeyDeliveryWatch();

    // False when the server has no XInput 2.
    bool isWatching() const { return m_watching; }
    int releasesSeen() const { return m_releases; }
    // Waits until the server has delivered this many key releases since the watch began; false when
    // that has not happened within the timeout. Other events read meanwhile go out later, from the
    // event loop.
    bool waitForReleases(int count, std::chrono::milliseconds timeout);

private:
    xcb_void_cookie_t select(bool keys);

    XcbConnection *m_connection;
    uint8_t m_opcode = 0;
    bool m_watching = false;
    int m_releases = 0;
};

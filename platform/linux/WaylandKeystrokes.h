#pragma once

#include "platform/linux/CompositorKeystrokes.h"

struct zwp_virtual_keyboard_v1;
class LinuxShieldDisplay;

// Ctrl+W through a virtual keyboard of the compositor's seat (wlroots), typed only while the
// compositor reports the target's window as the focused one.
class WaylandKeystrokes final : public CompositorKeystrokes
{
public:
    WaylandKeystrokes(WaylandConnection *connection, const CompositorWindows *windows,
                      LinuxShieldDisplay *shields = nullptr);
    ~WaylandKeystrokes() override;

protected:
    bool catchUp() override;
    // A keyboard with a keymap of its own joins the seat.
    bool ensureDevice() override;
    void key(quint32 code, bool pressed) override;

private:
    zwp_virtual_keyboard_v1 *m_keyboard = nullptr;
    quint32 m_controlMask = 0;
};

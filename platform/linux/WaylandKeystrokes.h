#pragma once

#include "platform/Keystrokes.h"

struct zwp_virtual_keyboard_v1;
class WaylandConnection;
class CompositorWindows;

// Ctrl+W through a virtual keyboard of the compositor's seat. The keystroke reaches the focused
// window, so it is typed only while the compositor reports the target's window as the focused one.
class WaylandKeystrokes final : public Keystrokes
{
public:
    WaylandKeystrokes(WaylandConnection *connection, const CompositorWindows *windows);
    ~WaylandKeystrokes() override;
    WaylandKeystrokes(const WaylandKeystrokes &) = delete;
    WaylandKeystrokes &operator=(const WaylandKeystrokes &) = delete;

    bool sendCloseTab(ProcessId target) override;

private:
    // A keyboard with a keymap of its own joins the seat; made again after a failure.
    bool ensureKeyboard();

    WaylandConnection *m_connection;
    const CompositorWindows *m_windows;
    zwp_virtual_keyboard_v1 *m_keyboard = nullptr;
    quint32 m_controlMask = 0;
};

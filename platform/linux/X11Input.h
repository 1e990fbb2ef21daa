#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

class XcbConnection;

// Input seen through the X server: the time since the user's last input (screen-saver extension), and
// the synthesized close-tab keystroke (XTEST).
class X11Input
{
public:
    // Absent without a display or without the extension.
    static std::optional<std::chrono::milliseconds> sinceLastInput(XcbConnection *connection);

    // Presses and releases Ctrl+W for whatever window has the keyboard focus. Refused (false) while the
    // user holds Shift, Alt or Super, which would turn it into another command (Ctrl+Shift+W closes a
    // whole browser window), and when the keyboard has no W or no Control key.
    static bool sendCtrlW(XcbConnection *connection);

    // The key code that types a key symbol (unshifted first); 0 when the keyboard has none.
    static uint8_t keycodeFor(XcbConnection *connection, uint32_t keysym);
};

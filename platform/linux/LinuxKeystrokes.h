#pragma once

#include "platform/Keystrokes.h"

class LinuxShieldDisplay;
class XcbConnection;

// Ctrl+W through XTEST. The keystroke goes to the focused window, so it is typed only while the active
// window belongs to the target process; a shield over that window that holds the keyboard lets this
// keystroke, and only this, through to it.
class LinuxKeystrokes final : public Keystrokes
{
public:
    // shields: the shields whose hold on the keyboard the keystroke passes; none: no shield holds it.
    explicit LinuxKeystrokes(XcbConnection *connection, LinuxShieldDisplay *shields = nullptr);
    bool sendCloseTab(ProcessId target) override;

private:
    XcbConnection *m_connection;
    LinuxShieldDisplay *m_shields;
};

#pragma once

#include "platform/Keystrokes.h"

class GnomeShellWindows;
class LinuxShieldDisplay;

// Ctrl+W typed by our GNOME Shell extension through the shell's own virtual keyboard. The shell checks,
// at the moment of typing, that the focused window belongs to the target process; under a shield of
// ours that holds the keyboard, the covered window is lent it for the keystroke.
class GnomeShellKeystrokes final : public Keystrokes
{
public:
    GnomeShellKeystrokes(GnomeShellWindows *windows, LinuxShieldDisplay *shields);

    bool sendCloseTab(ProcessId target) override;

private:
    GnomeShellWindows *m_windows;
    LinuxShieldDisplay *m_shields;
};

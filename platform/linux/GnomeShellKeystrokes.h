#pragma once

#include "platform/Keystrokes.h"

class GnomeShellWindows;

// Ctrl+W typed by our GNOME Shell extension through the shell's own virtual keyboard. The shell checks,
// at the moment of typing, that the focused window belongs to the target process.
class GnomeShellKeystrokes final : public Keystrokes
{
public:
    explicit GnomeShellKeystrokes(GnomeShellWindows *windows);

    bool sendCloseTab(ProcessId target) override;

private:
    GnomeShellWindows *m_windows;
};

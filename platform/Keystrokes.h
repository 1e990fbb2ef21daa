#pragma once

#include "platform/RunningApplication.h"

// Keystrokes synthesized as if the user typed them. Reached through Platform::keystrokes().
class Keystrokes
{
public:
    virtual ~Keystrokes() = default;

    // Types the browser's close-tab shortcut (Ctrl+W on Linux) into the active window, but only while
    // the active window belongs to the target process: a keystroke must never reach another
    // application. False when nothing was sent (another window is active, or the keystroke could not
    // be made).
    virtual bool sendCloseTab(ProcessId target) = 0;
};

#pragma once

#include "platform/Keystrokes.h"

class XcbConnection;

// Ctrl+W through XTEST. The keystroke goes to the focused window, so it is typed only while the active
// window belongs to the target process.
class LinuxKeystrokes final : public Keystrokes
{
public:
    explicit LinuxKeystrokes(XcbConnection *connection);
    bool sendCloseTab(ProcessId target) override;

private:
    XcbConnection *m_connection;
};

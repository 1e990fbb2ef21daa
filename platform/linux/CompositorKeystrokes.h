#pragma once

#include "platform/Keystrokes.h"

class CompositorWindows;
class LinuxShieldDisplay;
class WaylandConnection;

// Ctrl+W through one of the compositor's input-injecting interfaces. The keystroke reaches whichever
// window has the keyboard, so it is typed only while the compositor's window list, brought up to date
// first, names the target's window as the active one. Each interface supplies the device and its keys.
class CompositorKeystrokes : public Keystrokes
{
public:
    // shields: the shields whose hold on the compositor's keyboard the keystroke passes; none: no
    // shield holds it.
    CompositorKeystrokes(WaylandConnection *connection, const CompositorWindows *windows,
                         LinuxShieldDisplay *shields = nullptr);
    CompositorKeystrokes(const CompositorKeystrokes &) = delete;
    CompositorKeystrokes &operator=(const CompositorKeystrokes &) = delete;

    bool sendCloseTab(ProcessId target) final;

protected:
    // Brings the window list up to the compositor's latest word; false when it cannot be asked.
    virtual bool catchUp() = 0;
    // The device the keys go through, made (again after a failure) when missing.
    virtual bool ensureDevice() = 0;
    // One key (an evdev code) pressed or released.
    virtual void key(quint32 code, bool pressed) = 0;

    WaylandConnection *connection() const { return m_connection; }

private:
    WaylandConnection *m_connection;
    const CompositorWindows *m_windows;
    LinuxShieldDisplay *m_shields;
};

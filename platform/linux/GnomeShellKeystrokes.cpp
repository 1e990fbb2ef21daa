#include "platform/linux/GnomeShellKeystrokes.h"

#include "platform/linux/GnomeShellWindows.h"
#include "platform/linux/LinuxShieldDisplay.h"

GnomeShellKeystrokes::GnomeShellKeystrokes(GnomeShellWindows *windows, LinuxShieldDisplay *shields)
    : m_windows(windows)
    , m_shields(shields)
{
}

bool GnomeShellKeystrokes::sendCloseTab(ProcessId target)
{
    const auto type = [this, target] { return m_windows->sendCloseTab(target); };
    return m_shields ? m_shields->typeThroughCompositor(type) : type();
}

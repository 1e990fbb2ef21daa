#include "platform/linux/GnomeShellKeystrokes.h"

#include "platform/linux/GnomeShellWindows.h"

GnomeShellKeystrokes::GnomeShellKeystrokes(GnomeShellWindows *windows)
    : m_windows(windows)
{
}

bool GnomeShellKeystrokes::sendCloseTab(ProcessId target)
{
    return m_windows->sendCloseTab(target);
}

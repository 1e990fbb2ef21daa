#include "platform/linux/CompositorKeystrokes.h"

#include <linux/input-event-codes.h>

#include "platform/linux/CompositorWindows.h"
#include "platform/linux/LinuxShieldDisplay.h"
#include "platform/linux/WaylandConnection.h"

CompositorKeystrokes::CompositorKeystrokes(WaylandConnection *connection, const CompositorWindows *windows,
                                           LinuxShieldDisplay *shields)
    : m_connection(connection)
    , m_windows(windows)
    , m_shields(shields)
{
}

bool CompositorKeystrokes::sendCloseTab(ProcessId target)
{
    if (target <= 0 || !m_connection->isConnected())
        return false;
    // Asked of the compositor now, not of what was last heard, so a focus change a moment ago counts.
    if (!catchUp() || m_windows->activeProcess() != target)
        return false;
    if (!ensureDevice())
        return false;
    const auto type = [this] {
        key(KEY_LEFTCTRL, true);
        key(KEY_W, true);
        key(KEY_W, false);
        key(KEY_LEFTCTRL, false);
        // Handled, and so delivered, by the compositor before a shield takes the keyboard back.
        return m_connection->roundtrip();
    };
    return m_shields ? m_shields->typeThroughCompositor(type) : type();
}

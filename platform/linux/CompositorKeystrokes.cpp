#include "platform/linux/CompositorKeystrokes.h"

#include <linux/input-event-codes.h>

#include "platform/linux/CompositorWindows.h"
#include "platform/linux/WaylandConnection.h"

CompositorKeystrokes::CompositorKeystrokes(WaylandConnection *connection, const CompositorWindows *windows)
    : m_connection(connection)
    , m_windows(windows)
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
    key(KEY_LEFTCTRL, true);
    key(KEY_W, true);
    key(KEY_W, false);
    key(KEY_LEFTCTRL, false);
    m_connection->flush();
    return m_connection->isConnected();
}

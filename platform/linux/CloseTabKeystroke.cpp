#include "platform/linux/CloseTabKeystroke.h"

#include "platform/linux/AppIdentity.h"
#include "platform/linux/X11Input.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/XcbConnection.h"

bool CloseTabKeystroke::send(XcbConnection *connection, DesktopEntryIndex *index, const QString &browserBundleId)
{
    if (!connection->isConnected() || browserBundleId.isEmpty())
        return false;
    const std::optional<AppIdentity> active = AppIdentity::ofWindow(connection, index, X11Window::activeWindow(connection));
    if (!active || active->bundleId != browserBundleId)
        return false;
    return X11Input::sendCtrlW(connection);
}

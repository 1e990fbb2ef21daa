#pragma once

#include <QString>

class DesktopEntryIndex;
class XcbConnection;

// Closes a browser's active tab the way its user would, with Ctrl+W, for browsers that take no
// scripts. The keystroke goes to the focused window, so it is sent only while that window belongs to
// the browser named: never to whatever else happens to be in front.
class CloseTabKeystroke
{
public:
    // False (nothing sent) when the active window is not the browser's or the keystroke was refused.
    static bool send(XcbConnection *connection, DesktopEntryIndex *index, const QString &browserBundleId);
};

#pragma once

#include <QString>

// The XDG folders that stand in for the platform's well-known places. Each call reads the
// environment afresh, so a test that points XDG_* at a temporary folder is obeyed at once.
class Paths
{
public:
    // What Application Support is elsewhere: $XDG_DATA_HOME (~/.local/share).
    static QString applicationSupport();
    // $XDG_CONFIG_HOME (~/.config): the user defaults and autostart entries.
    static QString config();
    // $XDG_RUNTIME_DIR: locks and sockets of this login session.
    static QString runtime();
    // What stands in when the desktop gives no usable runtime folder: tamso-runtime-<uid> in the temporary
    // folder, used only when it is the user's own folder and not a link, else one in the user's cache.
    static QString runtimeFallback();
};

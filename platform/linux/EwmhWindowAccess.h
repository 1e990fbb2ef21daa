#pragma once

#include <QByteArray>

// Whether this session lets us read which window is active and what its title is. On X11 any client
// may read them, but only a window manager that follows the extended window-manager hints publishes
// them; without one (or without an X display) the engine sees no windows, which is what the
// permission screens show as "not granted".
class EwmhWindowAccess
{
public:
    EwmhWindowAccess() = delete;

    // Asks the application's own X connection, or the display named (a connection of its own).
    static bool isAvailable(const QByteArray &displayName = {});
};

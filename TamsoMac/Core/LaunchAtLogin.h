#pragma once

#include <QString>

// Starting the application when the user logs in. Switched on once by default when onboarding is
// first completed; afterwards only the settings toggle changes it. The registration as the desktop
// sees it is never read back: the toggle shows the stored choice.
class LaunchAtLogin
{
public:
    LaunchAtLogin() = delete;

    // Registers (true) or unregisters (false) the application, and records that start at login has
    // been configured. A failure is logged; the stored choice stays as the user made it.
    static void setEnabled(bool enabled);
    // Switches start at login on, unless it has ever been configured.
    static void enableByDefaultOnce();

    // The name of the login entry.
    static QString agentLabel();
    // The user-defaults keys.
    static QString enabledKey();
    static QString configuredKey();
};

#pragma once

#include <QString>

#include <optional>

// Starting the application when the user logs in. Switched on once by default when onboarding is
// first completed; afterwards only the settings toggle changes it. The toggle shows the stored choice,
// which follows the registration: a change the desktop refuses puts the stored choice back.
class LaunchAtLogin
{
public:
    LaunchAtLogin() = delete;

    // Registers (true) or unregisters (false) the application, and records that start at login has
    // been configured. A failure is logged, the stored choice goes back to what is really registered
    // (the opposite of `enabled`), and the failure's description is returned for the user.
    static std::optional<QString> setEnabled(bool enabled);
    // Switches start at login on, unless it has ever been configured.
    static void enableByDefaultOnce();

    // The name of the login entry.
    static QString agentLabel();
    // The user-defaults keys.
    static QString enabledKey();
    static QString configuredKey();
};

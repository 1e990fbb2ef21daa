#pragma once

#include <QString>

#include <optional>

// Starting the application when the user logs in. Reached through Platform::loginItems(). On Linux
// an XDG autostart entry; the desktop starts it at the next login, nothing is started now.
class LoginItems
{
public:
    virtual ~LoginItems() = default;

    // Each answers none on success, or the failure's description for the log.
    virtual std::optional<QString> registerApplication() = 0;
    // Unregistering what is not registered succeeds.
    virtual std::optional<QString> unregisterApplication() = 0;
};

#pragma once

#include <QString>

// Desktop notifications. Reached through Platform::notifications(). On Linux over the desktop's
// notification service (org.freedesktop.Notifications).
class Notifications
{
public:
    virtual ~Notifications() = default;

    // Shows one notification with the default sound, as plain text. Returns at once; delivery is not
    // checked and a missing notification service is not an error.
    virtual void post(const QString &title, const QString &body) = 0;
};

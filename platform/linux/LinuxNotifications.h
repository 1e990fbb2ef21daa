#pragma once

#include <QObject>
#include <QString>

#include "platform/Notifications.h"

// Desktop notifications through the session bus's org.freedesktop.Notifications. Sending never waits
// for the service: the call is asynchronous, and a missing bus or service is logged once and otherwise
// ignored.
class LinuxNotifications final : public QObject, public Notifications
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinuxNotifications)

public:
    LinuxNotifications();
    ~LinuxNotifications() override;

    // Shows a notification with the application's name and icon and the desktop's default message
    // sound. The texts are shown as plain text.
    void post(const QString &title, const QString &body) override;

signals:
    // The service took the notification and gave it this id (tests and diagnostics).
    void delivered(uint id);
    void failed(const QString &error);

private:
    void reportFailure(const QString &error);

    bool m_loggedFailure = false;
};

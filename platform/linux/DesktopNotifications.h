#pragma once

#include <QObject>
#include <QString>

// Desktop notifications through the session bus's org.freedesktop.Notifications. Sending never waits
// for the service: the call is asynchronous, and a missing bus or service is logged once and otherwise
// ignored.
class DesktopNotifications final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifications)

public:
    DesktopNotifications();
    ~DesktopNotifications() override;

    static DesktopNotifications *shared();

    // Shows a notification with the application's name and icon and the desktop's default message
    // sound. The texts are shown as plain text.
    void notify(const QString &title, const QString &body);

signals:
    // The service took the notification and gave it this id (tests and diagnostics).
    void delivered(uint id);
    void failed(const QString &error);

private:
    void reportFailure(const QString &error);

    bool m_loggedFailure = false;
};

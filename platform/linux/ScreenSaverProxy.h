#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>

// A desktop's screen saver on the session bus (org.freedesktop.ScreenSaver, or GNOME's own), for its
// activation signal. The signal is declared here so that QtDBus relays it as an ordinary Qt signal.
class ScreenSaverProxy final : public QDBusAbstractInterface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenSaverProxy)

public:
    ScreenSaverProxy(const QString &service, const QString &path, const char *interface, const QDBusConnection &bus,
                     QObject *parent);
    ~ScreenSaverProxy() override;

signals:
    void ActiveChanged(bool active);
};

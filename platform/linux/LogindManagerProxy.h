#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>

// logind's manager on the system bus, for its sleep signal. The signal is declared here so that QtDBus
// relays it as an ordinary Qt signal.
class LogindManagerProxy final : public QDBusAbstractInterface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogindManagerProxy)

public:
    LogindManagerProxy(const QDBusConnection &bus, QObject *parent);
    ~LogindManagerProxy() override;

signals:
    // True right before the system suspends, false right after it resumed.
    void PrepareForSleep(bool start);
};

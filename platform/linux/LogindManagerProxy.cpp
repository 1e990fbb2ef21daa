#include "platform/linux/LogindManagerProxy.h"

LogindManagerProxy::LogindManagerProxy(const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             "org.freedesktop.login1.Manager", bus, parent)
{
}

LogindManagerProxy::~LogindManagerProxy() = default;

#include "platform/linux/ScreenSaverProxy.h"

ScreenSaverProxy::ScreenSaverProxy(const QString &service, const QString &path, const char *interface,
                                   const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(service, path, interface, bus, parent)
{
}

ScreenSaverProxy::~ScreenSaverProxy() = default;

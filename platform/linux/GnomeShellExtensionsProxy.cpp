#include "platform/linux/GnomeShellExtensionsProxy.h"

GnomeShellExtensionsProxy::GnomeShellExtensionsProxy(const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                             "org.gnome.Shell.Extensions", bus, parent)
{
}

GnomeShellExtensionsProxy::~GnomeShellExtensionsProxy() = default;

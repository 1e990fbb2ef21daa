#include "platform/linux/GnomeShellWindowsProxy.h"

#include <QDBusMetaType>

QDBusArgument &operator<<(QDBusArgument &argument, const ShellWindow &window)
{
    argument.beginStructure();
    argument << window.id << window.wmClass << window.gtkApplicationId << window.sandboxedAppId << window.title
             << window.processId << window.focused;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ShellWindow &window)
{
    argument.beginStructure();
    argument >> window.id >> window.wmClass >> window.gtkApplicationId >> window.sandboxedAppId >> window.title
        >> window.processId >> window.focused;
    argument.endStructure();
    return argument;
}

namespace {

const char *registeredInterface()
{
    // The signal's argument type must be known before the first signal is relayed.
    static const bool registered = [] {
        qDBusRegisterMetaType<ShellWindow>();
        qDBusRegisterMetaType<QList<ShellWindow>>();
        return true;
    }();
    Q_UNUSED(registered);
    return GnomeShellWindowsProxy::Interface;
}

} // namespace

GnomeShellWindowsProxy::GnomeShellWindowsProxy(const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(QLatin1String(Service), QLatin1String(Path), registeredInterface(), bus, parent)
{
}

GnomeShellWindowsProxy::~GnomeShellWindowsProxy() = default;

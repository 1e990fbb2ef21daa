#include "TamsoMac/Core/LaunchAtLogin.h"

#include "platform/Log.h"
#include "platform/LoginItems.h"
#include "platform/Platform.h"
#include "platform/UserDefaults.h"

QString LaunchAtLogin::agentLabel()
{
    return QStringLiteral("com.tamso.mac.loginlaunch");
}

QString LaunchAtLogin::enabledKey()
{
    return QStringLiteral("launchAtLogin");
}

QString LaunchAtLogin::configuredKey()
{
    return QStringLiteral("launchAtLoginConfigured");
}

std::optional<QString> LaunchAtLogin::setEnabled(bool enabled)
{
    UserDefaults *defaults = UserDefaults::standard();
    defaults->set(configuredKey(), true);
    LoginItems &items = Platform::loginItems();
    const std::optional<QString> failure = enabled ? items.registerApplication() : items.unregisterApplication();
    if (failure) {
        const QString action = enabled ? QStringLiteral("register") : QStringLiteral("unregister");
        Log::system(QStringLiteral("TamsoMac: launch-at-login ") + action + QStringLiteral(" failed: ") + *failure);
        // A switch left on after a refused registration would promise a start that never comes.
        defaults->set(enabledKey(), !enabled);
    }
    return failure;
}

void LaunchAtLogin::enableByDefaultOnce()
{
    UserDefaults *defaults = UserDefaults::standard();
    if (defaults->boolValue(configuredKey()))
        return;
    defaults->set(configuredKey(), true);
    defaults->set(enabledKey(), true);
    setEnabled(true);
}

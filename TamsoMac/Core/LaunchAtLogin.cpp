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

void LaunchAtLogin::setEnabled(bool enabled)
{
    UserDefaults::standard()->set(configuredKey(), true);
    LoginItems &items = Platform::loginItems();
    const std::optional<QString> failure = enabled ? items.registerApplication() : items.unregisterApplication();
    if (failure) {
        const QString action = enabled ? QStringLiteral("register") : QStringLiteral("unregister");
        Log::system(QStringLiteral("TamsoMac: launch-at-login ") + action + QStringLiteral(" failed: ") + *failure);
    }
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

#include "platform/linux/LinuxBrowserScripting.h"

BrowserScripting::Result LinuxBrowserScripting::run(const Script &script)
{
    Q_UNUSED(script);
    return {Result::Status::Failed, std::nullopt};
}

BrowserScripting::Permission LinuxBrowserScripting::automationPermission(const QString &browserBundleId,
                                                                         bool askIfNeeded)
{
    Q_UNUSED(browserBundleId);
    Q_UNUSED(askIfNeeded);
    return Permission::Granted;
}

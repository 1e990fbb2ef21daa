#include "TamsoMac/Helpers/AppInfo.h"

#include <QUrl>

#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace AppInfo {

QString appVersion()
{
    const QString version = QStringLiteral(TAMSO_VERSION);
    return version.isEmpty() ? QStringLiteral("dev") : version;
}

QString websiteAddress()
{
    return QStringLiteral(TAMSO_WEBSITE_URL);
}

QString supportEmail()
{
    return QStringLiteral(TAMSO_SUPPORT_EMAIL);
}

bool openAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    return Platform::workspace().openUrl(url);
}

} // namespace AppInfo

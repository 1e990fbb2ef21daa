#include "platform/linux/InstallOrigin.h"

#include <QFileInfo>

#include "platform/linux/ProcessIdentity.h"

bool InstallOrigin::isManagedByPackageManager(const QString &executablePath)
{
    if (executablePath.isEmpty())
        return false;
    const QString prefix = QFileInfo(executablePath).absolutePath() + QStringLiteral("/..");
    return QFileInfo(prefix + QStringLiteral("/share/tamso/package-managed")).isFile();
}

bool InstallOrigin::isManagedByPackageManager()
{
    return isManagedByPackageManager(ProcessIdentity::ownExecutablePath());
}

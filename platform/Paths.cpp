#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

QString Paths::applicationSupport()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString Paths::config()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString Paths::runtime()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    // No usable runtime folder (Qt refuses one with loose permissions): a private one in /tmp.
    const QString fallback = QDir::tempPath() + QStringLiteral("/tamso-runtime-%1").arg(getuid());
    QDir().mkpath(fallback);
    QFile::setPermissions(fallback, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return fallback;
}

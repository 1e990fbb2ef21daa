#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"

namespace {

// Makes the folder when missing; true when it is a folder (never a link) of this user that only the
// user can open, after closing it to others when it was not.
bool privateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
    if (ok && (info.st_mode & 07777) != 0700)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

} // namespace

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
    return runtimeFallback();
}

QString Paths::runtimeFallback()
{
    // No usable runtime folder (Qt refuses one it cannot trust): a private one in /tmp, where anyone may
    // have made that name first, so it is used only when it is the user's own folder, closed to others.
    const QString fallback = QDir::tempPath() + QStringLiteral("/tamso-runtime-%1").arg(::getuid());
    if (privateFolder(fallback))
        return fallback;
    // Someone else's folder or a link: the user's cache folder, which nobody else can make.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    Log::system(QStringLiteral("TamsoMac: %1 is not ours; using the cache folder instead").arg(fallback));
    QDir().mkpath(cache);
    const QString inCache = cache + QStringLiteral("/tamso-runtime");
    return privateFolder(inCache) ? inCache : QString();
}

#include "platform/linux/ProcessInfo.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel marks the link of a running file that has since been replaced or deleted.
const QLatin1String kDeletedSuffix(" (deleted)");

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

QString ProcessInfo::executablePath()
{
    QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (path.endsWith(kDeletedSuffix))
        path.chop(kDeletedSuffix.size());
    return path;
}

bool ProcessInfo::runsOurExecutable(pid_t pid)
{
    return runsExecutable(pid, QStringLiteral("/proc/self/exe"));
}

bool ProcessInfo::runsExecutable(pid_t pid, const QString &path)
{
    if (pid <= 0)
        return false;
    const QByteArray procDir = "/proc/" + QByteArray::number(pid);
    struct stat owner = {};
    if (::stat(procDir.constData(), &owner) != 0 || owner.st_uid != ::getuid())
        return false;
    // The link resolves to the running file itself, so a moved or upgraded executable still compares
    // by what actually runs, not by its name.
    struct stat theirs = {};
    struct stat wanted = {};
    if (::stat((procDir + "/exe").constData(), &theirs) != 0
        || ::stat(QFile::encodeName(path).constData(), &wanted) != 0)
        return false;
    return sameFile(theirs, wanted);
}

bool ProcessInfo::isOurExecutable(const QString &path)
{
    struct stat theirs = {};
    struct stat ours = {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &theirs) == 0
        && ::stat("/proc/self/exe", &ours) == 0 && sameFile(theirs, ours);
}

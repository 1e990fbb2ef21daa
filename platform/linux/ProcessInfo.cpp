#include "platform/linux/ProcessInfo.h"

#include <QFile>
#include <QFileInfo>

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
    // The link resolves to the running file itself, so a moved executable still compares by what
    // actually runs, not by its name. (A finished process's link resolves to nothing.)
    const QByteArray exe = procDir + "/exe";
    struct stat theirs = {};
    struct stat wanted = {};
    if (::stat(exe.constData(), &theirs) != 0)
        return false;
    if (::stat(QFile::encodeName(path).constData(), &wanted) == 0 && sameFile(theirs, wanted))
        return true;
    // A process started before an upgrade runs the replaced file, which the kernel marks as deleted;
    // it is still the same program.
    const QString running = QFile::symLinkTarget(QString::fromLatin1(exe));
    if (!running.endsWith(kDeletedSuffix))
        return false;
    const QString current
        = path == QLatin1String("/proc/self/exe") ? executablePath() : QFileInfo(path).canonicalFilePath();
    return !current.isEmpty() && running.chopped(kDeletedSuffix.size()) == current;
}

bool ProcessInfo::isOurExecutable(const QString &path)
{
    struct stat theirs = {};
    struct stat ours = {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &theirs) == 0
        && ::stat("/proc/self/exe", &ours) == 0 && sameFile(theirs, ours);
}

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Clock.h"

namespace {

bool g_failBeforeCommit = false;
std::function<void(const QString &)> g_commitObserver;

constexpr qint64 kStaleAfterSeconds = 60;

// Through a descriptor opened without following links, so a link swapped in meanwhile changes nothing.
void setMode(const QByteArray &path, mode_t mode)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)) && info.st_uid == ::geteuid()
        && (info.st_mode & 07777) != mode)
        ::fchmod(fd, mode);
    ::close(fd);
}

} // namespace

bool AtomicFile::write(const QString &path, const QByteArray &data, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    if (!makeFolder(info.absolutePath()))
        return fail(QStringLiteral("cannot create folder %1").arg(info.absolutePath()));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The temporary file's mode is the one the rename gives the target.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (file.write(data) != data.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (g_failBeforeCommit) {
        file.cancelWriting();
        return fail(QStringLiteral("interrupted before commit"));
    }
    if (!file.commit())
        return fail(file.errorString());
    if (g_commitObserver)
        g_commitObserver(path);
    return true;
}

bool AtomicFile::makeFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean && !makeFolder(parent))
        return false;
    // Another writer may have made it meanwhile.
    return ::mkdir(QFile::encodeName(clean).constData(), 0700) == 0 || QFileInfo(clean).isDir();
}

void AtomicFile::makePrivate(const QString &folder)
{
    struct stat info = {};
    const QByteArray name = QFile::encodeName(folder);
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return;
    setMode(name, 0700);
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QByteArray path = QFile::encodeName(entry.absoluteFilePath());
        if (::lstat(path.constData(), &info) != 0 || info.st_uid != ::geteuid())
            continue;
        if (S_ISDIR(info.st_mode))
            makePrivate(entry.absoluteFilePath());
        else if (S_ISREG(info.st_mode))
            setMode(path, 0600);
    }
}

int AtomicFile::removeStaleTemporaries(const QString &folder, const std::function<bool(const QString &)> &isOurs)
{
    // QSaveFile names its temporary file after the target with ".XXXXXX" filled with letters.
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z]{6}$"));
    const QDateTime staleBefore = Clock::current().now().addSecs(-kStaleAfterSeconds);
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = temporary.match(entry.fileName());
        if (!match.hasMatch() || !isOurs(match.captured(1)) || entry.lastModified() >= staleBefore)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void AtomicFile::setFailBeforeCommitForTesting(bool fail)
{
    g_failBeforeCommit = fail;
}

void AtomicFile::setCommitObserverForTesting(std::function<void(const QString &path)> observer)
{
    g_commitObserver = std::move(observer);
}

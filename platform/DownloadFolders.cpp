#include "platform/DownloadFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empties the folder open at fd, one entry at a time through the folder itself: a name is never
// looked up again from the top, so no link swapped in anywhere leads the removal elsewhere. Closes fd.
bool emptyFolder(int fd, int depth)
{
    DIR *folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return false;
    }
    bool emptied = true;
    while (const dirent *entry = ::readdir(folder)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat info = {};
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            emptied = false;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            const int child = depth < 16 ? ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
            if (child < 0 || !emptyFolder(child, depth + 1) || ::unlinkat(fd, name, AT_REMOVEDIR) != 0)
                emptied = false;
        } else if (::unlinkat(fd, name, 0) != 0) {
            emptied = false;
        }
    }
    ::closedir(folder);
    return emptied;
}

} // namespace

std::unique_ptr<QTemporaryDir> DownloadFolders::make()
{
    return std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + namePrefix + QStringLiteral("XXXXXX"));
}

int DownloadFolders::removeLeftovers(const QString &temporaryFolder)
{
    const QString root = temporaryFolder.isEmpty() ? QDir::tempPath() : temporaryFolder;
    const int rootFd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return 0;
    int removed = 0;
    const QStringList names
        = QDir(root).entryList({namePrefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QByteArray local = QFile::encodeName(name);
        // Opened without following a link, then checked through what was opened: a link, a file or
        // someone else's folder by that name stays as it is.
        const int fd = ::openat(rootFd, local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info = {};
        if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        if (emptyFolder(fd, 0) && ::unlinkat(rootFd, local.constData(), AT_REMOVEDIR) == 0)
            ++removed;
    }
    ::close(rootFd);
    return removed;
}

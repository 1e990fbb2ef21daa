#include "platform/DownloadFolder.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString temporaryFolderOr(const QString &folder)
{
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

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

DownloadFolder::DownloadFolder(const QString &parent)
    : m_folder(temporaryFolderOr(parent) + QLatin1Char('/') + namePrefix + QStringLiteral("XXXXXX"))
{
    if (!m_folder.isValid())
        return;
    // Held on the folder itself for as long as the download may write into it; the kernel lets go of it
    // when this process ends, however it ends.
    m_lock = ::open(QFile::encodeName(m_folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

DownloadFolder::~DownloadFolder()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

int DownloadFolder::removeLeftovers(const QString &temporaryFolder)
{
    const QString root = temporaryFolderOr(temporaryFolder);
    const int rootFd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return 0;
    int removed = 0;
    const QStringList names
        = QDir(root).entryList({namePrefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QByteArray local = QFile::encodeName(name);
        // Opened without following a link, then checked through what was opened: a link, a file or
        // someone else's folder by that name stays as it is, and so does a folder a download holds.
        const int fd = ::openat(rootFd, local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info = {};
        if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
            || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        if (emptyFolder(fd, 0) && ::unlinkat(rootFd, local.constData(), AT_REMOVEDIR) == 0)
            ++removed;
    }
    ::close(rootFd);
    return removed;
}

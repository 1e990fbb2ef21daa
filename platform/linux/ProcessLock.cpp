#include "platform/linux/ProcessLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

namespace {

QSet<QString> &heldHere()
{
    static QSet<QString> held;
    return held;
}

QString key(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

struct flock wholeFile(short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

} // namespace

ProcessLock::ProcessLock(QString path)
    : m_path(std::move(path))
{
}

ProcessLock::~ProcessLock()
{
    unlock();
}

bool ProcessLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    if (heldHere().contains(key(m_path)))
        return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &lock) != 0) {
        ::close(fd);
        return false;
    }
    // The id inside is for people reading the folder; holder() asks the kernel.
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
        Q_UNUSED(written);
    }
    m_fd = fd;
    heldHere().insert(key(m_path));
    return true;
}

void ProcessLock::unlock()
{
    if (m_fd < 0)
        return;
    heldHere().remove(key(m_path));
    ::close(m_fd);
    m_fd = -1;
}

void ProcessLock::unlockAndRemove()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so nobody sees the file unlocked and takes it for a killed holder.
    QFile::remove(m_path);
    unlock();
}

std::optional<pid_t> ProcessLock::holder(const QString &path)
{
    if (heldHere().contains(key(path)))
        return ::getpid();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct flock probe = wholeFile(F_WRLCK);
    const bool asked = ::fcntl(fd, F_GETLK, &probe) == 0;
    ::close(fd);
    // A holder in another pid namespace shows as 0: it cannot be checked, so it does not count.
    if (!asked || probe.l_type == F_UNLCK || probe.l_pid <= 0)
        return std::nullopt;
    return probe.l_pid;
}

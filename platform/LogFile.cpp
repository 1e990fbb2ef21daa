#include "platform/LogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Clock.h"

namespace {

// Lines waiting while the disk does not keep up; beyond this many, new ones are counted, not kept.
constexpr std::size_t kMaxQueuedLines = 4096;

// Makes the folder and its missing parents (each new one 0700). The log's own folder must be a folder of
// this user, never a link; it is closed to others when it was not.
bool makeLogFolder(const QByteArray &folder)
{
    struct stat info = {};
    if (::lstat(folder.constData(), &info) != 0) {
        const qsizetype slash = folder.lastIndexOf('/');
        if (slash > 0)
            makeLogFolder(folder.left(slash));
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (ok && (info.st_mode & 07777) != 0700)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        left -= written;
    }
    return true;
}

QByteArray processStamp()
{
    // The calling thread's name: the process's own on the main thread ("tamso", "tamso-watchdog").
    char name[17] = {};
    if (::prctl(PR_GET_NAME, name, 0, 0, 0) != 0)
        name[0] = '\0';
    return QByteArray(name) + '[' + QByteArray::number(::getpid()) + "]: ";
}

} // namespace

// Owned by the file and by its thread, so that a thread left stuck in a write (a hung disk at the end
// of the process) never touches freed memory.
class LogFile::Writer
{
public:
    Writer(const QString &path, qint64 maxBytes)
        : m_path(QFile::encodeName(path))
        , m_folder(QFile::encodeName(QFileInfo(path).absolutePath()))
        , m_maxBytes(maxBytes)
    {
    }

    ~Writer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void push(QByteArray line)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.size() >= kMaxQueuedLines) {
                ++m_dropped;
                return;
            }
            m_queue.push_back(std::move(line));
            ++m_queued;
        }
        m_wake.notify_all();
    }

    bool waitUntilWritten(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        const quint64 target = m_queued;
        return m_done.wait_for(lock, limit, [&] { return m_written >= target; });
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::deque<QByteArray> batch;
            batch.swap(m_queue);
            const quint64 dropped = std::exchange(m_dropped, 0);
            lock.unlock();
            if (dropped > 0)
                write(QByteArray::number(dropped) + " lines left out: the disk did not keep up\n");
            for (const QByteArray &line : batch)
                write(line);
            lock.lock();
            m_written += batch.size();
            m_done.notify_all();
        }
    }

private:
    // The descriptor for the path as it is now: another process may have moved a full file aside, or
    // the user removed it.
    bool open()
    {
        struct stat onDisk = {};
        if (m_fd >= 0) {
            if (::stat(m_path.constData(), &onDisk) == 0 && onDisk.st_ino == m_inode && onDisk.st_dev == m_device)
                return true;
            ::close(m_fd);
            m_fd = -1;
        }
        if (!makeLogFolder(m_folder))
            return false;
        m_fd = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return false;
        // A link, a pipe or another user's file there is never written into.
        struct stat info = {};
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        if ((info.st_mode & 07777) != 0600)
            ::fchmod(m_fd, 0600);
        m_inode = info.st_ino;
        m_device = info.st_dev;
        return true;
    }

    void write(const QByteArray &line)
    {
        if (!open())
            return;
        struct stat info = {};
        if (::fstat(m_fd, &info) == 0 && info.st_size > 0 && info.st_size + line.size() > m_maxBytes) {
            moveFullFileAside();
            if (!open())
                return;
        }
        writeAll(m_fd, line);
    }

    // Under the file's lock, and only while the path still names this full file: when two processes
    // find it full at once, the second finds it moved already and does not move the new one over it.
    void moveFullFileAside()
    {
        if (::flock(m_fd, LOCK_EX) == 0) {
            struct stat onDisk = {};
            struct stat info = {};
            if (::stat(m_path.constData(), &onDisk) == 0 && onDisk.st_ino == m_inode && onDisk.st_dev == m_device
                && ::fstat(m_fd, &info) == 0 && info.st_size > 0)
                ::rename(m_path.constData(), (m_path + ".1").constData());
            ::flock(m_fd, LOCK_UN);
        }
        ::close(m_fd);
        m_fd = -1;
    }

    const QByteArray m_path;
    const QByteArray m_folder;
    const qint64 m_maxBytes;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<QByteArray> m_queue;
    quint64 m_queued = 0;
    quint64 m_written = 0;
    quint64 m_dropped = 0;
    bool m_stopping = false;

    // Touched by the writing thread only.
    int m_fd = -1;
    ino_t m_inode = 0;
    dev_t m_device = 0;
};

QString LogFile::standardPath()
{
    QString state = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    // The XDG rule: a relative path is to be ignored.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tamso/tamso.log");
}

LogFile::LogFile(const QString &path, qint64 maxBytes)
    : m_path(path)
    , m_writer(std::make_shared<Writer>(path, maxBytes))
{
    std::thread([writer = m_writer] { writer->run(); }).detach();
}

LogFile::~LogFile()
{
    using namespace std::chrono_literals;
    flush(3s);
    m_writer->stop();
}

void LogFile::append(const QString &line)
{
    QByteArray bytes = Clock::current().now().toUTC().toString(Qt::ISODateWithMs).toUtf8() + ' ' + processStamp();
    QByteArray text = line.toUtf8();
    if (text.size() > kMaxLineBytes) {
        // Cut on a character's first byte, so that the line stays valid UTF-8.
        qsizetype cut = kMaxLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(text.at(cut)) & 0xC0) == 0x80)
            --cut;
        text = text.left(cut) + "\xe2\x80\xa6";
    }
    bytes += text;
    bytes += '\n';
    m_writer->push(std::move(bytes));
}

bool LogFile::flush(std::chrono::milliseconds limit)
{
    return m_writer->waitUntilWritten(limit);
}

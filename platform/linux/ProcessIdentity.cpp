#include "platform/linux/ProcessIdentity.h"

#include <QFile>
#include <QFileInfo>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel marks the link of a running file that has since been replaced or deleted.
const QLatin1String kDeletedSuffix(" (deleted)");
const QLatin1String kOwnExecutableLink("/proc/self/exe");

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray readSmallFile(const QString &path, qint64 limit = 64 * 1024)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(limit);
}

} // namespace

ProcessIdentity::ProcessIdentity(pid_t pid, uid_t uid, unsigned long long startTime, QString executable)
    : m_pid(pid)
    , m_uid(uid)
    , m_startTime(startTime)
    , m_executable(std::move(executable))
{
}

std::optional<ProcessIdentity> ProcessIdentity::of(pid_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    const QString base = QStringLiteral("/proc/%1/").arg(pid);
    // Field 22 of stat is the start time; the command name (field 2) may hold spaces and parentheses,
    // so counting starts after its last ')'.
    const QByteArray stat = readSmallFile(base + QStringLiteral("stat"));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // After the name: state is field 3, so the start time (22) is at index 22 - 3 = 19.
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    const unsigned long long startTime = fields.at(19).toULongLong(&ok);
    if (!ok)
        return std::nullopt;

    std::optional<uid_t> uid;
    for (const QByteArray &line : readSmallFile(base + QStringLiteral("status")).split('\n')) {
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            if (!ids.isEmpty())
                uid = static_cast<uid_t>(ids.first().toULong(&ok));
            if (!ok)
                uid.reset();
            break;
        }
    }
    if (!uid)
        return std::nullopt;

    return ProcessIdentity(pid, *uid, startTime, QFileInfo(base + QStringLiteral("exe")).symLinkTarget());
}

QString ProcessIdentity::ownExecutablePath()
{
    QString path = QFile::symLinkTarget(kOwnExecutableLink);
    if (path.endsWith(kDeletedSuffix))
        path.chop(kDeletedSuffix.size());
    return path;
}

bool ProcessIdentity::isOwnExecutable(const QString &path)
{
    struct stat theirs = {};
    struct stat ours = {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &theirs) == 0
        && ::stat(QFile::encodeName(kOwnExecutableLink).constData(), &ours) == 0 && sameFile(theirs, ours);
}

QString ProcessIdentity::flatpakAppId() const
{
    const QByteArray info = readSmallFile(QStringLiteral("/proc/%1/root/.flatpak-info").arg(m_pid));
    bool inApplication = false;
    for (const QByteArray &raw : info.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inApplication = line == "[Application]";
            continue;
        }
        if (inApplication && line.startsWith("name="))
            return QString::fromUtf8(line.mid(5)).trimmed();
    }
    return {};
}

bool ProcessIdentity::isOwnedByCurrentUser() const
{
    return m_uid == getuid();
}

bool ProcessIdentity::isSameProcess(const ProcessIdentity &other) const
{
    if (m_pid != other.m_pid || m_startTime != other.m_startTime || m_uid != other.m_uid)
        return false;
    if (m_executable.isEmpty() || other.m_executable.isEmpty())
        return true;
    // An app upgraded while it runs keeps running its old, now deleted, file: still the same process.
    const auto withoutDeletedMark = [](const QString &path) {
        return path.endsWith(kDeletedSuffix) ? path.chopped(kDeletedSuffix.size()) : path;
    };
    return withoutDeletedMark(m_executable) == withoutDeletedMark(other.m_executable);
}

bool ProcessIdentity::runsExecutable(const QString &path) const
{
    if (!isOwnedByCurrentUser())
        return false;
    // Asked of the link now, not of what was read before: the file may have been replaced since.
    // The link resolves to the running file itself, so a moved executable still compares by what
    // actually runs, not by its name. (A finished process's link resolves to nothing.)
    const QString exe = QStringLiteral("/proc/%1/exe").arg(m_pid);
    struct stat theirs = {};
    struct stat wanted = {};
    if (::stat(QFile::encodeName(exe).constData(), &theirs) != 0)
        return false;
    if (::stat(QFile::encodeName(path).constData(), &wanted) == 0 && sameFile(theirs, wanted))
        return true;
    // A process started before an upgrade runs the replaced file, which the kernel marks as deleted;
    // it is still the same program.
    const QString running = QFile::symLinkTarget(exe);
    if (!running.endsWith(kDeletedSuffix))
        return false;
    const QString current = path == kOwnExecutableLink ? ownExecutablePath() : QFileInfo(path).canonicalFilePath();
    return !current.isEmpty() && running.chopped(kDeletedSuffix.size()) == current;
}

bool ProcessIdentity::runsOwnExecutable() const
{
    return runsExecutable(kOwnExecutableLink);
}

void ProcessIdentity::setOwnName(const QByteArray &name)
{
    // The kernel keeps 16 bytes with the terminating zero.
    const QByteArray bounded = name.left(15);
    ::prctl(PR_SET_NAME, bounded.constData(), 0, 0, 0);
}

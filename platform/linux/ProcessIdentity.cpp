#include "platform/linux/ProcessIdentity.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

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
    return m_executable.isEmpty() || other.m_executable.isEmpty() || m_executable == other.m_executable;
}

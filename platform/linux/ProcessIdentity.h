#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// What tells one process from another that later gets the same id: its owner, the moment it started
// (in clock ticks since boot) and its executable. Read from /proc, never from what a process says of itself:
// a process id alone can be reused, and a name or a first command-line argument can be set by anyone.
class ProcessIdentity
{
public:
    ProcessIdentity() = default;
    ProcessIdentity(pid_t pid, uid_t uid, unsigned long long startTime, QString executable);

    // Absent when the process does not exist (or /proc does not show it).
    static std::optional<ProcessIdentity> of(pid_t pid);

    // The file this process runs, as the kernel knows it. Empty if it cannot be read.
    static QString ownExecutablePath();
    // Whether the file at that path is the executable this process runs.
    static bool isOwnExecutable(const QString &path);
    // Gives this process the name that process lists and kills by name go by (at most 15 bytes; longer
    // is cut). The executable, and so every identity check here, stays the same.
    static void setOwnName(const QByteArray &name);

    pid_t pid() const { return m_pid; }
    uid_t uid() const { return m_uid; }
    unsigned long long startTime() const { return m_startTime; }
    // The executable's path; empty for a process of another user, whose link cannot be read.
    const QString &executable() const { return m_executable; }
    // The Flatpak application id of a sandboxed process, read from its sandbox's info file; empty
    // otherwise.
    QString flatpakAppId() const;

    bool isOwnedByCurrentUser() const;
    // The same process as this one: same id, same start, same owner and, when both were readable, the
    // same executable.
    bool isSameProcess(const ProcessIdentity &other) const;

    // Whether this process, live and of this user, runs the file at that path now, or ran it before an
    // upgrade put a new file there.
    bool runsExecutable(const QString &path) const;
    // The same for the executable this process runs.
    bool runsOwnExecutable() const;

private:
    pid_t m_pid = 0;
    uid_t m_uid = 0;
    unsigned long long m_startTime = 0;
    QString m_executable;
};

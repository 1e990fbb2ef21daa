#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// What tells one process from another that later gets the same id: its owner, the moment it started
// (in clock ticks since boot) and its executable. Read from /proc.
class ProcessIdentity
{
public:
    ProcessIdentity() = default;
    ProcessIdentity(pid_t pid, uid_t uid, unsigned long long startTime, QString executable);

    // Absent when the process does not exist (or /proc does not show it).
    static std::optional<ProcessIdentity> of(pid_t pid);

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

private:
    pid_t m_pid = 0;
    uid_t m_uid = 0;
    unsigned long long m_startTime = 0;
    QString m_executable;
};

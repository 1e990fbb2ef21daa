#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// An exclusive lock on a file that the kernel drops when the holding process ends, however it ends,
// so a crash never leaves a stale lock behind; and the kernel itself names the holder, so nobody can
// pass for it by writing a process id into a file.
//
// The lock is a record lock on the whole file. Such a lock goes away as soon as its process closes
// any descriptor of the file, so the file is only ever opened through here, and holder() answers
// from memory for the locks this process holds.
class ProcessLock
{
public:
    explicit ProcessLock(QString path);
    ~ProcessLock();
    ProcessLock(const ProcessLock &) = delete;
    ProcessLock &operator=(const ProcessLock &) = delete;

    QString path() const { return m_path; }

    // Takes the lock without waiting. False when another process holds it or the file cannot be
    // opened (the folder is created when missing).
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    void unlock();
    // Drops the lock and deletes the file, which tells anyone who looks that the holder ended on
    // purpose; a holder that was killed leaves the file behind.
    void unlockAndRemove();

    // The process that holds the lock on this file, or none (no file, or nobody holds it).
    static std::optional<pid_t> holder(const QString &path);

private:
    QString m_path;
    int m_fd = -1;
};

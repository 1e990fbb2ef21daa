#pragma once

#include <QString>

#include <chrono>
#include <memory>

// A copy of the log in a file that the user can attach to a report: a machine may run no system logger,
// and a copy of the app started by its watchdog or by the desktop writes its output nowhere. The folder
// and the file are the user's alone (0700, 0600). Past the cap the file becomes "<name>.1", replacing
// the older copy, and a new one starts, so the two never hold much more than twice the cap. Several
// processes (the app, its watchdog) share the file: each line is one append, and only one of them moves
// a full file aside. Lines are written on a thread of the file's own, so a slow disk never holds up the
// caller.
class LogFile
{
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    // A longer line is cut there.
    static constexpr qsizetype kMaxLineBytes = 8 * 1024;

    // $XDG_STATE_HOME/tamso/tamso.log, by default ~/.local/state/tamso/tamso.log.
    static QString standardPath();

    explicit LogFile(const QString &path, qint64 maxBytes = kMaxBytes);
    // Writes what is still queued first, waiting a few seconds at most.
    ~LogFile();
    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;

    QString path() const { return m_path; }

    // Queues one line, stamped with the time and the process ("<time> <name>[<pid>]: <line>").
    void append(const QString &line);
    // Waits until every line queued so far is in the file, or the limit has passed (false then).
    bool flush(std::chrono::milliseconds limit);

private:
    class Writer;

    QString m_path;
    std::shared_ptr<Writer> m_writer;
};

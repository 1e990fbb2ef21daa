#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Child processes, always from an argument list (never a shell string), with their output sent to the
// null device.
class ChildProcess
{
public:
    ChildProcess() = delete;

    // Runs the program and waits for it, at most the timeout (then it is killed). Its exit status, or
    // -1 when it could not be started, crashed or ran out of time.
    static int run(const QString &program, const QStringList &arguments,
        std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Starts the program in its own session, as a daemon that outlives us and that we never wait for.
    // Its process id, or none when it could not be started.
    static std::optional<qint64> startDetached(const QString &program, const QStringList &arguments);

    // The program's absolute path from $PATH, or empty.
    static QString find(const QString &name);
};

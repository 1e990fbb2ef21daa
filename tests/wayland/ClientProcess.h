#pragma once

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <memory>

// A test window program as a child process on the test compositor (native Wayland, or X11 through its
// XWayland), heard through the lines it prints.
class ClientProcess
{
public:
    ClientProcess(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);
    ~ClientProcess();
    ClientProcess(const ClientProcess &) = delete;
    ClientProcess &operator=(const ClientProcess &) = delete;

    // Starts it and waits a few seconds at most for its window. False on failure.
    bool start();
    qint64 pid() const { return m_process->processId(); }
    bool waitForLine(const QString &line, std::chrono::milliseconds limit = std::chrono::seconds(3));
    bool waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(3));
    const QStringList &lines();

private:
    void readLines();

    std::unique_ptr<QProcess> m_process;
    QStringList m_lines;
    QByteArray m_pending;
};

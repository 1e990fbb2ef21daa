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

    // The native Wayland test window on the compositor's socket: app id, title "<app id> window".
    static std::unique_ptr<ClientProcess> waylandWindow(const QByteArray &display, const QString &appId,
                                                        const QStringList &options = {});
    // The environment of an X11 program on a compositor's XWayland display.
    static QProcessEnvironment xwaylandEnvironment(const QString &xDisplay);
    // The X11 test window of this class (its instance the class in lower case), title "<class> window".
    static std::unique_ptr<ClientProcess> xwaylandWindow(const QString &xDisplay, const QString &className);
    // The app's shield in the desktop session this environment describes (tests/wayland/shield).
    static std::unique_ptr<ClientProcess> shield(const QProcessEnvironment &environment);
    ClientProcess(const ClientProcess &) = delete;
    ClientProcess &operator=(const ClientProcess &) = delete;

    // Starts it and waits a few seconds at most for its window. False on failure.
    bool start();
    qint64 pid() const { return m_process->processId(); }
    // Writes a line to its standard input.
    void send(const QString &line);
    bool waitForLine(const QString &line, std::chrono::milliseconds limit = std::chrono::seconds(15));
    // Waits until it has printed this line `count` times in all.
    bool waitForLineCount(const QString &line, qsizetype count,
                          std::chrono::milliseconds limit = std::chrono::seconds(15));
    bool waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(15));
    // Ends it at once, as a crash would (SIGKILL).
    void kill();
    const QStringList &lines();

private:
    void readLines();

    std::unique_ptr<QProcess> m_process;
    QStringList m_lines;
    QByteArray m_pending;
};

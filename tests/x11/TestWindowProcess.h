#pragma once

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

#include <xcb/xcb.h>

// The test-window program as a child process: started with its options, ready once its window is
// mapped, driven by commands and heard through the lines it prints.
class TestWindowProcess
{
public:
    explicit TestWindowProcess(QStringList arguments);
    ~TestWindowProcess();

    // Starts the program and waits (a few seconds at most) for its window. False on failure.
    bool start();
    xcb_window_t window() const { return m_window; }
    qint64 pid() const { return m_process->processId(); }
    bool isRunning() const { return m_process->state() != QProcess::NotRunning; }

    void send(const QString &command);
    // Waits for a line equal to the text; true when it came.
    bool waitForLine(const QString &line, std::chrono::milliseconds limit = std::chrono::seconds(15));
    bool hasLine(const QString &line);
    bool waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(15));
    const QStringList &lines();

private:
    void readLines();

    QStringList m_arguments;
    std::unique_ptr<QProcess> m_process;
    QStringList m_lines;
    QByteArray m_pending;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

// Runs the event loop until the condition holds or the limit passes; true when it holds. Real time: only
// for waiting on other processes and the X server.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit = std::chrono::seconds(15));

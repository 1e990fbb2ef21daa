#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <functional>

// Handles the events that are waiting, or else waits for the next one, but no longer than `limit`: a
// loop that waits for something this way takes no CPU from the processes it waits for while nothing
// happens, as a loop of plain processEvents() calls would.
inline void processEventsFor(std::chrono::milliseconds limit)
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(limit);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Runs the event loop for the whole of `duration`, resting between turns.
inline void runEventsFor(std::chrono::milliseconds duration)
{
    const QDeadlineTimer pause(duration);
    while (!pause.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

// Asks again every interval (the event loop running in between) until the condition holds or the
// time is up; for conditions that cost another process some work, such as a read from a browser.
inline bool pollUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout,
                      std::chrono::milliseconds interval = std::chrono::milliseconds(100))
{
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        runEventsFor(interval);
    }
    return true;
}

// Waits until the condition has held without a break for `quiet` (asked every interval, the event loop
// running in between), within timeout: for states a test sets up that may be reached and lost again
// before they stay, such as the focus while freshly mapped windows still take it in turn.
inline bool pollUntilSettled(const std::function<bool()> &condition, std::chrono::milliseconds quiet,
                             std::chrono::milliseconds timeout,
                             std::chrono::milliseconds interval = std::chrono::milliseconds(20))
{
    const QDeadlineTimer deadline(timeout);
    QDeadlineTimer held(quiet);
    for (;;) {
        if (!condition())
            held.setRemainingTime(quiet);
        else if (held.hasExpired())
            return true;
        if (deadline.hasExpired())
            return false;
        runEventsFor(interval);
    }
}

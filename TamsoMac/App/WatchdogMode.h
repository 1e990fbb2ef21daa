#pragma once

#include <QObject>

#include <chrono>
#include <functional>

#include "platform/Scheduler.h"

// The headless guardian of a running hard session: every 5 seconds it reads the status file, ends
// (exit status 0) once the file is gone, unreadable or no longer names a future end, and otherwise
// reopens the application when it does not run. Each pass starts afresh; nothing is kept between.
class WatchdogMode final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WatchdogMode)

public:
    static constexpr std::chrono::seconds kPeriod { 5 };

    // The two things a pass does to the world; tests put fakes in their place.
    struct Actions
    {
        std::function<bool()> isMainAppRunning;
        std::function<void()> relaunchApp;
    };
    static Actions defaultActions();

    explicit WatchdogMode(Actions actions = defaultActions(), QObject *parent = nullptr);

    // One pass. False when the guardian has to end.
    bool pass();
    // The first pass at once, then one every period until a pass says to end; then finished().
    void start();
    bool isWatching() const { return m_task.isActive(); }

signals:
    void finished();

private:
    Actions m_actions;
    ScheduledTask m_task;
};

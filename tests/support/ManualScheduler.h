#pragma once

#include <memory>
#include <vector>

#include "platform/Scheduler.h"

class ManualClock;

// Virtual time for timers: nothing runs until the test advances the clock through this scheduler,
// and then every task due runs in order of its due time, with the clock set to that moment.
class ManualScheduler final : public Scheduler
{
public:
    explicit ManualScheduler(ManualClock &clock);

    // Moves time forward, running each task when its moment comes (repeating ones as often as due).
    void advance(std::chrono::milliseconds delta);
    // Runs what is due now: posted callbacks and zero delays.
    void runPending();
    // Tasks still waiting (cancelled ones and those of destroyed contexts excluded).
    int pendingCount() const;

protected:
    void start(const std::shared_ptr<ScheduledTaskState> &task) override;

private:
    struct Entry
    {
        std::chrono::milliseconds due;
        quint64 order;
        std::shared_ptr<ScheduledTaskState> task;
    };

    ManualClock &m_clock;
    std::vector<Entry> m_entries;
    quint64 m_nextOrder = 0;
};

#include "ManualScheduler.h"

#include <algorithm>

#include "ManualClock.h"

ManualScheduler::ManualScheduler(ManualClock &clock)
    : m_clock(clock)
{
}

void ManualScheduler::start(const std::shared_ptr<ScheduledTaskState> &task)
{
    m_entries.push_back({m_clock.monotonic() + task->delay(), m_nextOrder++, task});
}

void ManualScheduler::advance(std::chrono::milliseconds delta)
{
    const auto target = m_clock.monotonic() + std::max(delta, std::chrono::milliseconds(0));
    for (;;) {
        std::erase_if(m_entries, [](const Entry &e) { return !e.task->isActive(); });
        const auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_entries.end() || next->due > target)
            break;
        const Entry entry = *next;
        m_entries.erase(next);
        if (entry.due > m_clock.monotonic())
            m_clock.advance(entry.due - m_clock.monotonic());
        if (entry.task->isRepeating())
            m_entries.push_back({entry.due + entry.task->delay(), m_nextOrder++, entry.task});
        entry.task->fire();
    }
    if (target > m_clock.monotonic())
        m_clock.advance(target - m_clock.monotonic());
}

void ManualScheduler::runPending()
{
    advance(std::chrono::milliseconds(0));
}

int ManualScheduler::pendingCount() const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const Entry &e) { return e.task->isActive(); }));
}

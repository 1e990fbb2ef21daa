#pragma once

#include "platform/Clock.h"

// A clock that only moves when told to. Wall time and monotonic time move together, except across a
// simulated sleep, where only the wall time jumps (as on a suspended machine).
class ManualClock final : public Clock
{
public:
    explicit ManualClock(const QDateTime &start = defaultStart());

    QDateTime now() const override { return m_wall; }
    std::chrono::milliseconds monotonic() const override { return m_monotonic; }

    void advance(std::chrono::milliseconds delta);
    void setNow(const QDateTime &wall);
    // The machine sleeps: wall time jumps ahead, the monotonic reading does not move.
    void sleep(std::chrono::milliseconds duration);

    // 2026-03-10 12:00:00 local time: a plain weekday, far from a daylight-saving change.
    static QDateTime defaultStart();

private:
    QDateTime m_wall;
    std::chrono::milliseconds m_monotonic {1'000'000};
};

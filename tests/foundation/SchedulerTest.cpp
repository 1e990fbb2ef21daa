#include <QObject>

#include "TestEnvironment.h"

using namespace std::chrono_literals;

class SchedulerTest : public TamsoTest
{
};

TEST_F(SchedulerTest, SevenDayDelayRunsInVirtualTime)
{
    QObject owner;
    const QDateTime start = Clock::current().now();
    QDateTime firedAt;
    Scheduler::current().after(std::chrono::hours(24 * 7), &owner, [&] { firedAt = Clock::current().now(); });

    advance(std::chrono::hours(24 * 7) - 1ms);
    EXPECT_FALSE(firedAt.isValid());
    advance(1ms);
    EXPECT_EQ(firedAt, start.addDays(7));
}

TEST_F(SchedulerTest, RepeatingTaskRunsOncePerIntervalUntilCancelled)
{
    QObject owner;
    int ticks = 0;
    ScheduledTask task = Scheduler::current().every(5s, &owner, [&] { ++ticks; });
    advance(26s);
    EXPECT_EQ(ticks, 5);
    task.cancel();
    EXPECT_FALSE(task.isActive());
    advance(60s);
    EXPECT_EQ(ticks, 5);
}

TEST_F(SchedulerTest, CancelledOneShotNeverRuns)
{
    QObject owner;
    bool ran = false;
    ScheduledTask task = Scheduler::current().after(1s, &owner, [&] { ran = true; });
    EXPECT_TRUE(task.isActive());
    task.cancel();
    advance(2s);
    EXPECT_FALSE(ran);
    EXPECT_EQ(scheduler().pendingCount(), 0);
}

TEST_F(SchedulerTest, CallbackOfDestroyedContextNeverRuns)
{
    bool ran = false;
    auto owner = std::make_unique<QObject>();
    ScheduledTask once = Scheduler::current().after(1s, owner.get(), [&] { ran = true; });
    ScheduledTask repeating = Scheduler::current().every(1s, owner.get(), [&] { ran = true; });
    ScheduledTask posted = Scheduler::current().post(owner.get(), [&] { ran = true; });
    owner.reset();
    advance(5s);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(once.isActive());
    EXPECT_FALSE(repeating.isActive());
    EXPECT_FALSE(posted.isActive());
}

TEST_F(SchedulerTest, TasksRunInDueOrderWithTheClockAtTheirMoment)
{
    QObject owner;
    std::vector<std::pair<int, std::chrono::milliseconds>> runs;
    const auto record = [&](int id) { runs.emplace_back(id, Clock::current().monotonic()); };
    const auto base = Clock::current().monotonic();
    Scheduler::current().after(300ms, &owner, [&] { record(3); });
    Scheduler::current().after(100ms, &owner, [&] {
        record(1);
        // Scheduled from inside a callback, still due within this advance.
        Scheduler::current().after(100ms, &owner, [&] { record(2); });
    });
    Scheduler::current().post(&owner, [&] { record(0); });
    advance(1s);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], std::make_pair(0, base));
    EXPECT_EQ(runs[1], std::make_pair(1, base + 100ms));
    EXPECT_EQ(runs[2], std::make_pair(2, base + 200ms));
    EXPECT_EQ(runs[3], std::make_pair(3, base + 300ms));
}

TEST_F(SchedulerTest, RepeatingTaskMayCancelItself)
{
    QObject owner;
    int ticks = 0;
    ScheduledTask task;
    task = Scheduler::current().every(1s, &owner, [&] {
        if (++ticks == 3)
            task.cancel();
    });
    advance(10s);
    EXPECT_EQ(ticks, 3);
}

TEST_F(SchedulerTest, SleepMovesWallTimeButNotMonotonicTime)
{
    const auto mono = Clock::current().monotonic();
    const QDateTime wall = Clock::current().now();
    clock().sleep(std::chrono::hours(8));
    EXPECT_EQ(Clock::current().monotonic(), mono);
    EXPECT_EQ(Clock::current().now(), wall.addSecs(8 * 3600));
}

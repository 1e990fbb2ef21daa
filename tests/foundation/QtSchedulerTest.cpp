#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include "PollUntil.h"
#include "platform/Scheduler.h"

using namespace std::chrono_literals;

// The production scheduler on real Qt timers, with delays of a few milliseconds.
namespace {
void spinUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = 10s)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limit.count())
        processEventsFor(5ms);
}
} // namespace

TEST(QtScheduler, RunsPostedAndDelayedCallbacksAndHonoursCancel)
{
    QtScheduler scheduler;
    QObject owner;
    QStringList order;
    // Posted first: were the delay scheduled first, a stall of the machine longer than the delay between
    // the two calls would make the delayed callback due first, and rightly run first.
    scheduler.post(&owner, [&] { order << QStringLiteral("post"); });
    scheduler.after(20ms, &owner, [&] { order << QStringLiteral("after"); });
    ScheduledTask cancelled = scheduler.after(5ms, &owner, [&] { order << QStringLiteral("cancelled"); });
    cancelled.cancel();
    spinUntil([&] { return order.size() >= 2; });
    EXPECT_EQ(order, (QStringList {QStringLiteral("post"), QStringLiteral("after")}));
}

TEST(QtScheduler, DestroyedContextStopsRepeatingTask)
{
    QtScheduler scheduler;
    int ticks = 0;
    auto owner = std::make_unique<QObject>();
    ScheduledTask task = scheduler.every(2ms, owner.get(), [&] { ++ticks; });
    spinUntil([&] { return ticks >= 2; });
    owner.reset();
    const int seen = ticks;
    spinUntil([] { return false; }, 30ms);
    EXPECT_EQ(ticks, seen);
    EXPECT_FALSE(task.isActive());
}

TEST(QtScheduler, DelayLongerThanOneTimerStepFiresOnceAtItsEnd)
{
    QtScheduler scheduler(5ms);
    QObject owner;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 firedAfter = -1;
    int fired = 0;
    scheduler.after(40ms, &owner, [&] {
        ++fired;
        firedAfter = elapsed.elapsed();
    });
    spinUntil([&] { return fired > 0; });
    spinUntil([] { return false; }, 30ms);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAfter, 38);
}

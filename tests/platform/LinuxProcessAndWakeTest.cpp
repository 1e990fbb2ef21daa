#include <QCoreApplication>
#include <QFileInfo>

#include <unistd.h>

#include "TestEnvironment.h"
#include "platform/linux/ProcessIdentity.h"
#include "platform/linux/SleepWakeMonitor.h"

using namespace std::chrono_literals;

TEST(ProcessIdentity, TellsAProcessFromAnotherWithTheSameId)
{
    const std::optional<ProcessIdentity> self = ProcessIdentity::of(getpid());
    ASSERT_TRUE(self.has_value());
    EXPECT_TRUE(self->isOwnedByCurrentUser());
    EXPECT_EQ(self->executable(), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_TRUE(self->isSameProcess(*ProcessIdentity::of(getpid())));

    struct Case
    {
        const char *name;
        ProcessIdentity other;
    };
    const Case cases[] = {
        {"a later start is another process",
         ProcessIdentity(self->pid(), self->uid(), self->startTime() + 1, self->executable())},
        {"another owner is another process",
         ProcessIdentity(self->pid(), self->uid() + 1, self->startTime(), self->executable())},
        {"another executable is another process",
         ProcessIdentity(self->pid(), self->uid(), self->startTime(), QStringLiteral("/usr/bin/other"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(self->isSameProcess(c.other));
    }
    EXPECT_FALSE(ProcessIdentity::of(0).has_value());

    // Upgraded while running: the kernel marks the old file deleted, the process is the same.
    const ProcessIdentity upgraded(self->pid(), self->uid(), self->startTime(),
                                   self->executable() + QStringLiteral(" (deleted)"));
    EXPECT_TRUE(self->isSameProcess(upgraded));
    EXPECT_TRUE(upgraded.isSameProcess(*self));
}

class SleepWakeMonitorTest : public TamsoTest
{
};

TEST_F(SleepWakeMonitorTest, AWallClockJumpAheadOfTheMonotonicClockIsAWake)
{
    SleepWakeMonitor monitor(nullptr);
    int wakes = 0;
    QObject::connect(&monitor, &SleepWakeMonitor::didWake, &monitor, [&] { ++wakes; });

    advance(1min);
    EXPECT_EQ(wakes, 0);

    clock().sleep(2h);
    advance(SleepWakeMonitor::checkInterval);
    EXPECT_EQ(wakes, 1);
    advance(1min);
    EXPECT_EQ(wakes, 1);

    // Setting the clock back, or a correction of a few seconds, is no wake.
    clock().setNow(clock().now().addSecs(-3600));
    advance(SleepWakeMonitor::checkInterval);
    clock().sleep(3s);
    advance(SleepWakeMonitor::checkInterval);
    EXPECT_EQ(wakes, 1);
}

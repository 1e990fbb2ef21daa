#include "platform/Clock.h"

#include <time.h>

namespace {
Clock *g_clock = nullptr;
}

double Clock::nowSeconds() const
{
    return static_cast<double>(now().toMSecsSinceEpoch()) / 1000.0;
}

Clock &Clock::current()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void Clock::setCurrent(Clock *clock)
{
    g_clock = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

std::chrono::milliseconds SystemClock::monotonic() const
{
    // CLOCK_MONOTONIC stops while the system is suspended (CLOCK_BOOTTIME would not).
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::chrono::milliseconds(static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000);
}

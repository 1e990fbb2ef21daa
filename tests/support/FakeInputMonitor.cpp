#include "FakeInputMonitor.h"

#include "platform/Clock.h"

namespace {
double monotonicMilliseconds()
{
    return static_cast<double>(Clock::current().monotonic().count());
}
} // namespace

void FakeInputMonitor::setSecondsSinceLastInput(double seconds)
{
    m_lastInput = monotonicMilliseconds() - seconds * 1000.0;
}

double FakeInputMonitor::secondsSinceLastInput() const
{
    if (!m_lastInput)
        return 0.0;
    return (monotonicMilliseconds() - *m_lastInput) / 1000.0;
}

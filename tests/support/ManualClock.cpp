#include "ManualClock.h"

#include <QTimeZone>

ManualClock::ManualClock(const QDateTime &start)
    : m_wall(start.toUTC())
{
}

void ManualClock::advance(std::chrono::milliseconds delta)
{
    m_wall = m_wall.addMSecs(delta.count());
    m_monotonic += delta;
}

void ManualClock::setNow(const QDateTime &wall)
{
    const qint64 delta = m_wall.msecsTo(wall);
    m_wall = wall.toUTC();
    if (delta > 0)
        m_monotonic += std::chrono::milliseconds(delta);
}

void ManualClock::sleep(std::chrono::milliseconds duration)
{
    m_wall = m_wall.addMSecs(duration.count());
}

QDateTime ManualClock::defaultStart()
{
    return QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::systemTimeZone());
}

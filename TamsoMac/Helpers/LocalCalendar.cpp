#include "TamsoMac/Helpers/LocalCalendar.h"

LocalCalendar::LocalCalendar(int firstWeekday)
    : m_firstWeekday(firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 2)
{
}

QDate LocalCalendar::localDate(const QDateTime &moment)
{
    return moment.isValid() ? moment.toLocalTime().date() : QDate();
}

QDateTime LocalCalendar::startOfDay(const QDate &date)
{
    return date.isValid() ? date.startOfDay(Qt::LocalTime) : QDateTime();
}

QDateTime LocalCalendar::startOfDay(const QDateTime &moment)
{
    return startOfDay(localDate(moment));
}

std::optional<LocalCalendar::Interval> LocalCalendar::dayInterval(const QDateTime &moment) const
{
    const QDate date = localDate(moment);
    const QDateTime start = startOfDay(date);
    const QDateTime end = startOfDay(date.addDays(1));
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return Interval {start, end};
}

QDate LocalCalendar::weekStart(const QDate &date) const
{
    if (!date.isValid())
        return {};
    // QDate counts Monday as 1 and Sunday as 7; the calendar numbering counts Sunday as 1.
    const int weekday = date.dayOfWeek() % 7 + 1;
    return date.addDays(-((weekday - m_firstWeekday + 7) % 7));
}

std::optional<LocalCalendar::Interval> LocalCalendar::weekInterval(const QDateTime &moment) const
{
    const QDate first = weekStart(localDate(moment));
    const QDateTime start = startOfDay(first);
    const QDateTime end = startOfDay(first.addDays(7));
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return Interval {start, end};
}

std::optional<LocalCalendar::Interval> LocalCalendar::monthInterval(const QDateTime &moment) const
{
    const QDate date = localDate(moment);
    if (!date.isValid())
        return std::nullopt;
    const QDate first(date.year(), date.month(), 1);
    const QDateTime start = startOfDay(first);
    const QDateTime end = startOfDay(first.addMonths(1));
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return Interval {start, end};
}

bool LocalCalendar::isSameDay(const QDateTime &a, const QDateTime &b)
{
    const QDate da = localDate(a);
    return da.isValid() && da == localDate(b);
}

bool LocalCalendar::isSameWeek(const QDateTime &a, const QDateTime &b) const
{
    const QDate wa = weekStart(localDate(a));
    return wa.isValid() && wa == weekStart(localDate(b));
}

bool LocalCalendar::isSameMonth(const QDateTime &a, const QDateTime &b)
{
    const QDate da = localDate(a);
    const QDate db = localDate(b);
    return da.isValid() && db.isValid() && da.year() == db.year() && da.month() == db.month();
}

std::optional<QDateTime> LocalCalendar::addingDays(const QDateTime &moment, int days)
{
    const QDateTime result = moment.toLocalTime().addDays(days);
    if (!moment.isValid() || !result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> LocalCalendar::addingMonths(const QDateTime &moment, int months)
{
    const QDateTime result = moment.toLocalTime().addMonths(months);
    if (!moment.isValid() || !result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> LocalCalendar::addingYears(const QDateTime &moment, int years)
{
    const QDateTime result = moment.toLocalTime().addYears(years);
    if (!moment.isValid() || !result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> LocalCalendar::firstOfMonth(int year, int month)
{
    const QDateTime start = startOfDay(QDate(year, month, 1));
    if (!start.isValid())
        return std::nullopt;
    return start;
}

QList<QDateTime> LocalCalendar::calendarDays(const QDateTime &date) const
{
    const QDate day = localDate(date);
    if (!day.isValid())
        return {};
    const QDate first(day.year(), day.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    const QDate gridStart = weekStart(first);
    const QDate gridEnd = weekStart(last).addDays(7);
    if (!gridStart.isValid() || !gridEnd.isValid())
        return {};
    QList<QDateTime> days;
    days.reserve(42);
    // Day by day on the date, never on the time: a day that begins after a skipped midnight must not
    // shift the days after it.
    for (QDate d = gridStart; d < gridEnd; d = d.addDays(1)) {
        const QDateTime start = startOfDay(d);
        if (!start.isValid())
            break;
        days.append(start);
    }
    return days;
}

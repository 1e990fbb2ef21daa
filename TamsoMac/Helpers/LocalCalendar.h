#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

// The user's local Gregorian calendar with a chosen first day of the week: the date arithmetic of the
// usage statistics. A day begins at the first moment of its local date (midnight, or the first moment
// after it where a daylight-saving change skips midnight); a week is the seven days from the first
// weekday; months and years step as a wall calendar does (31 January plus a month is 28 or 29 February).
//
// Every answer is a local time. A moment the calendar cannot place (an invalid date time, or a step off
// the end of the representable range) gives none.
class LocalCalendar
{
public:
    // Half-open: start is in the interval, end is the start of the next one.
    struct Interval
    {
        QDateTime start;
        QDateTime end;
    };

    // firstWeekday counts Sunday as 1, as calendars do: 2 is Monday.
    explicit LocalCalendar(int firstWeekday = 2);
    // The calendar of the statistics screens: weeks from Monday to Sunday.
    static LocalCalendar mondayFirst() { return LocalCalendar(2); }

    int firstWeekday() const { return m_firstWeekday; }

    static QDate localDate(const QDateTime &moment);
    static QDateTime startOfDay(const QDate &date);
    static QDateTime startOfDay(const QDateTime &moment);

    std::optional<Interval> dayInterval(const QDateTime &moment) const;
    // The week (of year) holding the moment, from the start of its first weekday.
    std::optional<Interval> weekInterval(const QDateTime &moment) const;
    std::optional<Interval> monthInterval(const QDateTime &moment) const;
    // The first day of the week holding the date.
    QDate weekStart(const QDate &date) const;

    static bool isSameDay(const QDateTime &a, const QDateTime &b);
    bool isSameWeek(const QDateTime &a, const QDateTime &b) const;
    static bool isSameMonth(const QDateTime &a, const QDateTime &b);

    // The same local time of day that many days, months or years on (or back, for a negative count).
    static std::optional<QDateTime> addingDays(const QDateTime &moment, int days);
    static std::optional<QDateTime> addingMonths(const QDateTime &moment, int months);
    static std::optional<QDateTime> addingYears(const QDateTime &moment, int years);
    // Midnight of the first of the month.
    static std::optional<QDateTime> firstOfMonth(int year, int month);

    // The days of the month holding the date as a grid of whole weeks: from the first weekday on or
    // before the 1st to the last day of the week holding the month's last day, each as the start of its
    // day. 28 to 42 dates; none when the calendar cannot place the date.
    QList<QDateTime> calendarDays(const QDateTime &date) const;

private:
    int m_firstWeekday;
};

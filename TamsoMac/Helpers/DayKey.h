#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Day keys "yyyy-MM-dd": the local Gregorian date with ASCII digits, whatever the locale or the
// user's calendar. Usage files, claims and daily counters are keyed by them.
class DayKey
{
public:
    static QString fromDate(const QDate &date);
    // The local date of a moment.
    static QString fromDateTime(const QDateTime &moment);
    // Today's key by the current clock, or the key of that many local days before today.
    static QString today();
    static QString daysAgo(int days);
    static std::optional<QDate> parse(const QString &key);
};

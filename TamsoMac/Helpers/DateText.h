#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// Dates as the screens write them: month and weekday names are screen texts (lower-case English keys,
// translated through the bundle), numbers are plain ASCII digits and the calendar is always the
// Gregorian one, whatever the user's locale says about either.
namespace DateText {

// month: 1 = January. Out of range gives an empty text.
QString monthName(int month);
QString shortMonthName(int month);
// dayOfWeek as QDate counts it: 1 = Monday ... 7 = Sunday. Out of range gives an empty text.
QString weekdayName(int dayOfWeek);
QString shortWeekdayName(int dayOfWeek);

// Fills a date pattern: "d" (day of the month), "MMM" / "MMMM" (short / full month name), "yyyy" (the
// year), "EEE" / "EEEE" (short / full weekday name). Text inside single quotes and every other character
// is copied as it stands. An invalid date gives an empty text.
QString format(const QDate &date, QStringView pattern);

// The full weekday, the short month and the day, in the order the current locale writes day and month
// ("monday, dec 14" in American English, "monday, 14 dec" where the day comes first).
QString weekdayDayMonth(const QDate &date);

// Lower case by the current locale's rules.
QString lowered(const QString &text);

} // namespace DateText

#include "TamsoMac/Helpers/DateText.h"

#include <QLocale>

#include <array>

#include "TamsoMac/Helpers/Bundle.h"

namespace {

// The keys, which are also the English texts.
constexpr std::array<const char16_t *, 12> kMonths
    = {u"january", u"february", u"march",     u"april",   u"may",      u"june",
       u"july",    u"august",   u"september", u"october", u"november", u"december"};
constexpr std::array<const char16_t *, 12> kShortMonths
    = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun", u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
constexpr std::array<const char16_t *, 7> kWeekdays
    = {u"monday", u"tuesday", u"wednesday", u"thursday", u"friday", u"saturday", u"sunday"};
constexpr std::array<const char16_t *, 7> kShortWeekdays = {u"mon", u"tue", u"wed", u"thu", u"fri", u"sat", u"sun"};

template<std::size_t N> QString lookUp(const std::array<const char16_t *, N> &keys, int oneBased)
{
    if (oneBased < 1 || oneBased > int(N))
        return {};
    return tamsoText(QString::fromUtf16(keys[std::size_t(oneBased - 1)]));
}

} // namespace

QString DateText::monthName(int month)
{
    return lookUp(kMonths, month);
}

QString DateText::shortMonthName(int month)
{
    return lookUp(kShortMonths, month);
}

QString DateText::weekdayName(int dayOfWeek)
{
    return lookUp(kWeekdays, dayOfWeek);
}

QString DateText::shortWeekdayName(int dayOfWeek)
{
    return lookUp(kShortWeekdays, dayOfWeek);
}

QString DateText::format(const QDate &date, QStringView pattern)
{
    if (!date.isValid())
        return {};
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // Quoted text; two quotes in a row stand for one.
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            if (end == i + 1) {
                out += u'\'';
                i = end + 1;
                continue;
            }
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c.unicode()) {
        case u'd':
            out += QString::number(date.day()).rightJustified(run, u'0');
            break;
        case u'M':
            if (run >= 4)
                out += monthName(date.month());
            else if (run == 3)
                out += shortMonthName(date.month());
            else
                out += QString::number(date.month()).rightJustified(run, u'0');
            break;
        case u'y':
            out += run == 2 ? QString::number(date.year() % 100).rightJustified(2, u'0') : QString::number(date.year());
            break;
        case u'E':
            out += run >= 4 ? weekdayName(date.dayOfWeek()) : shortWeekdayName(date.dayOfWeek());
            break;
        default:
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString DateText::weekdayDayMonth(const QDate &date)
{
    // The locale's own long date tells whether it writes the day before the month. Runs of three or
    // more d's are the weekday, not the day.
    const QString longFormat = QLocale().dateFormat(QLocale::LongFormat);
    const qsizetype month = longFormat.indexOf(u'M');
    bool dayFirst = false;
    for (qsizetype i = 0; i < longFormat.size(); ++i) {
        if (longFormat[i] != u'd')
            continue;
        qsizetype run = 1;
        while (i + run < longFormat.size() && longFormat[i + run] == u'd')
            ++run;
        if (run <= 2) {
            dayFirst = month < 0 || i < month;
            break;
        }
        i += run - 1;
    }
    return format(date, dayFirst ? u"EEEE, d MMM" : u"EEEE, MMM d");
}

QString DateText::lowered(const QString &text)
{
    return QLocale().toLower(text);
}

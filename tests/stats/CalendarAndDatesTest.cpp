#include <QLocale>

#include "StatsTestSupport.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Helpers/LocalCalendar.h"
#include "TamsoMac/Views/Stats/CalendarWeekdayHeader.h"

namespace {

QDate dateOf(const QDateTime &moment)
{
    return LocalCalendar::localDate(moment);
}

// The current locale for the lifetime of the object.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale)
        : m_saved(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_saved;
};

} // namespace

class CalendarAndDatesTest : public StatsTest
{
};

TEST_F(CalendarAndDatesTest, WeeksRunFromMondayAcrossMonthAndYearEnds)
{
    struct Case
    {
        const char *name;
        QDateTime moment;
        QDate start;
        QDate end;
    };
    const Case cases[] = {
        {"a Sunday ends its week", local(2026, 3, 15, 23, 59), {2026, 3, 9}, {2026, 3, 16}},
        {"a Monday starts one", local(2026, 3, 16, 0, 0), {2026, 3, 16}, {2026, 3, 23}},
        {"a week across a month end", local(2026, 5, 2), {2026, 4, 27}, {2026, 5, 4}},
        {"a week across the year end", local(2026, 12, 31), {2026, 12, 28}, {2027, 1, 4}},
        {"the week of the spring change", local(2026, 3, 29, 3, 30), {2026, 3, 23}, {2026, 3, 30}},
        {"the week of the autumn change", local(2026, 10, 25, 2, 30), {2026, 10, 19}, {2026, 10, 26}},
    };
    const LocalCalendar calendar = LocalCalendar::mondayFirst();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto week = calendar.weekInterval(c.moment);
        ASSERT_TRUE(week);
        EXPECT_EQ(week->start, c.start.startOfDay());
        EXPECT_EQ(week->end, c.end.startOfDay());
        EXPECT_EQ(week->start.time(), QTime(0, 0));
    }
}

TEST_F(CalendarAndDatesTest, MonthsAndDaysFollowTheWallCalendar)
{
    const LocalCalendar calendar = LocalCalendar::mondayFirst();
    const auto leapFebruary = calendar.monthInterval(local(2028, 2, 17));
    ASSERT_TRUE(leapFebruary);
    EXPECT_EQ(dateOf(leapFebruary->start), QDate(2028, 2, 1));
    EXPECT_EQ(dateOf(leapFebruary->end), QDate(2028, 3, 1));
    const auto december = calendar.monthInterval(local(2026, 12, 31, 23, 59));
    ASSERT_TRUE(december);
    EXPECT_EQ(dateOf(december->end), QDate(2027, 1, 1));

    // The days of the changes are 23 and 25 hours long, and still one day each.
    const auto spring = calendar.dayInterval(local(2026, 3, 29));
    const auto autumn = calendar.dayInterval(local(2026, 10, 25));
    ASSERT_TRUE(spring && autumn);
    EXPECT_EQ(spring->start.secsTo(spring->end), 23 * 3600);
    EXPECT_EQ(autumn->start.secsTo(autumn->end), 25 * 3600);

    EXPECT_EQ(LocalCalendar::addingMonths(local(2026, 1, 31), 1), local(2026, 2, 28));
    EXPECT_EQ(LocalCalendar::addingYears(local(2028, 2, 29), -1), local(2027, 2, 28));
    EXPECT_FALSE(calendar.weekInterval(QDateTime()));
    EXPECT_TRUE(calendar.calendarDays(QDateTime()).isEmpty());
}

TEST_F(CalendarAndDatesTest, MonthGridsAreWholeMondayFirstWeeks)
{
    const LocalCalendar calendar = LocalCalendar::mondayFirst();

    // February 2027 begins on a Monday and has 28 days: four rows, nothing of its neighbours.
    const QList<QDateTime> february = calendar.calendarDays(local(2027, 2, 14));
    ASSERT_EQ(february.size(), 28);
    EXPECT_EQ(dateOf(february.first()), QDate(2027, 2, 1));
    EXPECT_EQ(dateOf(february.last()), QDate(2027, 2, 28));

    // March 2026 begins on a Sunday and has 31 days: six rows, the first holding six days of February.
    const QList<QDateTime> march = calendar.calendarDays(local(2026, 3, 10));
    ASSERT_EQ(march.size(), 42);
    EXPECT_EQ(dateOf(march.first()), QDate(2026, 2, 23));
    EXPECT_EQ(dateOf(march[6]), QDate(2026, 3, 1));
    EXPECT_EQ(dateOf(march.last()), QDate(2026, 4, 5));
    for (qsizetype i = 0; i < march.size(); ++i) {
        SCOPED_TRACE(i);
        // One date per day, each at its own midnight, across the spring change too.
        EXPECT_EQ(march[i].time(), QTime(0, 0));
        EXPECT_EQ(dateOf(march[i]), QDate(2026, 2, 23).addDays(i));
    }

    // A calendar whose weeks begin on Sunday lays out the same month in five rows.
    EXPECT_EQ(LocalCalendar(1).calendarDays(local(2026, 3, 10)).size(), 35);
}

TEST_F(CalendarAndDatesTest, DateTextsUseTheStringTablesAndAsciiDigits)
{
    const QDate monday(2025, 3, 3);
    {
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(DateText::format(monday, u"d MMM, yyyy"), u"3 mar, 2025"_s);
        EXPECT_EQ(DateText::format(monday, u"EEE, MMM d"), u"mon, mar 3"_s);
        EXPECT_EQ(DateText::format(monday, u"MMMM yyyy"), u"march 2025"_s);
        EXPECT_EQ(DateText::weekdayDayMonth(QDate(2025, 12, 14)), u"sunday, dec 14"_s);
        EXPECT_EQ(CalendarWeekdayHeader::symbols(2),
                  QStringList({u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s, u"fri"_s, u"sat"_s, u"sun"_s}));
        EXPECT_EQ(CalendarWeekdayHeader::symbols(1).first(), u"sun"_s);
        EXPECT_EQ(CalendarWeekdayHeader::symbols(1).last(), u"sat"_s);
    }
    {
        // Russian writes the day before the month; its digits stay ASCII.
        LocaleScope russian(QLocale(QLocale::Russian, QLocale::Russia));
        EXPECT_EQ(DateText::format(monday, u"MMMM yyyy"), u"март 2025"_s);
        EXPECT_EQ(DateText::weekdayDayMonth(monday), u"понедельник, 3 мар"_s);
        EXPECT_EQ(CalendarWeekdayHeader::symbols(2).first(), u"пн"_s);
    }
    {
        LocaleScope arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
        EXPECT_EQ(DateText::format(QDate(2025, 12, 14), u"d yyyy"), u"14 2025"_s);
    }
}

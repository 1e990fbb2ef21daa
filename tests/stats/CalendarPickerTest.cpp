#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include "StatsTestSupport.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Views/Stats/CalendarMonthHeader.h"
#include "TamsoMac/Views/Stats/CalendarMonthPicker.h"
#include "TamsoMac/Views/Stats/MacCalendarPickerSheet.h"
#include "TamsoMac/Views/Stats/MacDayCalendar.h"
#include "TamsoMac/Views/Stats/MacWeekCalendar.h"

using Timeframe = ChartsView::Timeframe;

namespace {

int indexOf(const MonthGridCalendar &calendar, const QDate &date)
{
    return int(calendar.days().indexOf(date.startOfDay()));
}

} // namespace

class CalendarPickerTest : public StatsTest
{
};

TEST_F(CalendarPickerTest, TheSheetStartsAtTheAnchorAndDoneNeverWritesTheFuture)
{
    const QDateTime now = local(2026, 3, 11, 10);
    struct Case
    {
        const char *name;
        QDateTime anchor;
        Timeframe timeframe;
        QDateTime start;
    };
    const Case cases[] = {
        {"a past day", local(2026, 2, 3, 9), Timeframe::day, local(2026, 2, 3, 9)},
        {"a week: its Sunday, at midnight", local(2026, 3, 4, 9), Timeframe::week, local(2026, 3, 8, 0)},
        {"the current week: a Sunday still to come", now, Timeframe::week, local(2026, 3, 15, 0)},
        {"an anchor after now starts from now", local(2026, 5, 1), Timeframe::month, now},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacCalendarPickerSheet::initialDate(c.anchor, c.timeframe, now), c.start);
    }

    setNow(now);
    MacCalendarPickerSheet week(now, Timeframe::week);
    EXPECT_EQ(week.title(), u"select week"_s);
    EXPECT_EQ(week.tempDate(), local(2026, 3, 15, 0));
    QSignalSpy chosen(&week, &MacCalendarPickerSheet::anchorChosen);
    QSignalSpy closed(&week, &Sheet::dismissed);
    QTest::mouseClick(week.doneButton(), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toDateTime(), now) << "the week's Sunday lies ahead: now is written";
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(CalendarPickerTest, OnlyDoneWritesTheAnchor)
{
    setNow(local(2026, 3, 11, 10));
    struct Case
    {
        const char *name;
        std::function<void(MacCalendarPickerSheet &)> leave;
        bool writes;
    };
    const Case cases[] = {
        {"cancel", [](MacCalendarPickerSheet &s) { QTest::mouseClick(s.cancelButton(), Qt::LeftButton); }, false},
        {"Escape", [](MacCalendarPickerSheet &s) { QTest::keyClick(&s, Qt::Key_Escape); }, false},
        {"Return", [](MacCalendarPickerSheet &s) { QTest::keyClick(&s, Qt::Key_Return); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MacCalendarPickerSheet sheet(local(2026, 3, 2), Timeframe::day);
        sheet.calendar()->clickCell(indexOf(*sheet.calendar(), {2026, 3, 4}));
        QSignalSpy chosen(&sheet, &MacCalendarPickerSheet::anchorChosen);
        QSignalSpy closed(&sheet, &Sheet::dismissed);
        c.leave(sheet);
        EXPECT_EQ(closed.size(), 1);
        ASSERT_EQ(chosen.size(), c.writes ? 1 : 0);
        if (c.writes) {
            EXPECT_EQ(chosen[0][0].toDateTime(), local(2026, 3, 4, 0));
        }
    }
}

TEST_F(CalendarPickerTest, TheDayCalendarRefusesTheFutureAndFollowsATapIntoAnotherMonth)
{
    const QDateTime now = local(2026, 3, 10, 15);
    setNow(now);
    MacDayCalendar calendar(local(2026, 3, 4, 0), LocalCalendar::mondayFirst());
    ASSERT_EQ(calendar.days().size(), 42);

    struct Case
    {
        const char *name;
        QDate date;
        bool enabled;
        QColor number;
        MacDayCalendar::Mark mark;
    };
    const Case cases[] = {
        {"the chosen day", {2026, 3, 4}, true, Qt::black, MacDayCalendar::Mark::selected},
        {"today", {2026, 3, 10}, true, Qt::white, MacDayCalendar::Mark::today},
        {"tomorrow", {2026, 3, 11}, false, GlassPainting::white(0.25), MacDayCalendar::Mark::none},
        {"a day of February", {2026, 2, 23}, true, GlassPainting::white(0.4), MacDayCalendar::Mark::none},
        {"a day of April", {2026, 4, 2}, false, GlassPainting::white(0.25), MacDayCalendar::Mark::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MacDayCalendar::Cell cell
            = MacDayCalendar::cell(c.date.startOfDay(), calendar.selectedDate(), calendar.currentMonth(), now);
        EXPECT_EQ(cell.enabled, c.enabled);
        EXPECT_EQ(cell.number, c.number);
        EXPECT_EQ(cell.mark, c.mark);
    }
    EXPECT_EQ(MacDayCalendar::cell(now, now, now, now).mark, MacDayCalendar::Mark::selected)
        << "the chosen day never shows the today ring";
    EXPECT_EQ(MacDayCalendar::cell(local(2026, 3, 12), local(2026, 3, 12), now, now).mark, MacDayCalendar::Mark::none)
        << "a chosen day after today shows no circle";

    QSignalSpy chosen(&calendar, &MonthGridCalendar::selectedDateChanged);
    calendar.clickCell(indexOf(calendar, {2026, 3, 20}));
    EXPECT_TRUE(chosen.isEmpty()) << "a future day takes no tap";
    calendar.clickCell(indexOf(calendar, {2026, 2, 23}));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(calendar.selectedDate(), local(2026, 2, 23, 0));
    EXPECT_EQ(calendar.monthHeader()->title(), u"february 2026"_s) << "the display follows into that month";
}

TEST_F(CalendarPickerTest, MonthsStepForwardOnlyWhileTheyBeginBeforeToday)
{
    EXPECT_TRUE(MonthGridCalendar::canGoToNextMonth(local(2026, 3, 10), local(2026, 3, 10)));
    EXPECT_FALSE(MonthGridCalendar::canGoToNextMonth(local(2026, 3, 1), local(2026, 3, 1, 18)))
        << "on the 1st the current month is the last";
    EXPECT_FALSE(MonthGridCalendar::canGoToNextMonth(local(2026, 4, 1), local(2026, 3, 10)));

    setNow(local(2026, 3, 10, 15));
    MacDayCalendar calendar(local(2026, 3, 10), LocalCalendar::mondayFirst());
    EXPECT_TRUE(calendar.monthHeader()->forwardButton()->isEnabled());
    calendar.goForward();
    EXPECT_EQ(calendar.monthHeader()->title(), u"april 2026"_s);
    EXPECT_FALSE(calendar.monthHeader()->forwardButton()->isEnabled());
    calendar.goForward();
    EXPECT_EQ(calendar.monthHeader()->title(), u"april 2026"_s);
    for (int i = 0; i < 12 * 30; ++i)
        calendar.goBack();
    EXPECT_EQ(calendar.monthHeader()->title(), u"april 1996"_s) << "no earliest month";
    EXPECT_TRUE(calendar.monthHeader()->backButton()->isEnabled());
    EXPECT_EQ(calendar.selectedDate(), local(2026, 3, 10)) << "stepping never changes the choice";
}

TEST_F(CalendarPickerTest, TheWeekCalendarChoosesWholeWeeksUpToTheCurrentOne)
{
    const QDateTime now = local(2026, 3, 31, 9);
    setNow(now);
    const LocalCalendar monday = LocalCalendar::mondayFirst();
    // The chosen week is the current one, named by a Sunday in April: the calendar still opens on March.
    MacWeekCalendar calendar(local(2026, 4, 5, 0), monday);
    EXPECT_EQ(calendar.monthHeader()->title(), u"march 2026"_s);

    QSignalSpy chosen(&calendar, &MonthGridCalendar::selectedDateChanged);
    calendar.clickCell(indexOf(calendar, {2026, 3, 11}));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(calendar.selectedDate(), local(2026, 3, 15, 0)) << "the first moment of that week's Sunday";
    calendar.clickCell(indexOf(calendar, {2026, 2, 23}));
    EXPECT_EQ(calendar.selectedDate(), local(2026, 3, 1, 0));
    EXPECT_EQ(calendar.monthHeader()->title(), u"march 2026"_s) << "the month shown stays";

    EXPECT_FALSE(MacWeekCalendar::isWeekDisabled(local(2026, 4, 5), now, monday))
        << "this week's days after today stay open";
    EXPECT_TRUE(MacWeekCalendar::isWeekDisabled(local(2026, 4, 6), now, monday));
    calendar.goForward();
    calendar.clickCell(indexOf(calendar, {2026, 4, 8}));
    EXPECT_EQ(calendar.selectedDate(), local(2026, 3, 1, 0)) << "a row after today takes no tap";

    // A chosen Sunday at midnight bands its whole week, with circles at both ends.
    const QDateTime sunday = local(2026, 3, 15, 0);
    const MacWeekCalendar::Cell first = MacWeekCalendar::cell(local(2026, 3, 9, 0), sunday, now, now, monday);
    EXPECT_EQ(first.mark, MacWeekCalendar::Mark::band);
    EXPECT_TRUE(first.bandStart);
    EXPECT_EQ(first.number, QColor(Qt::black));
    const MacWeekCalendar::Cell middle = MacWeekCalendar::cell(local(2026, 3, 12, 0), sunday, now, now, monday);
    EXPECT_EQ(middle.mark, MacWeekCalendar::Mark::band);
    EXPECT_EQ(middle.number, QColor(Qt::white));
    EXPECT_TRUE(middle.semibold);
    // A Sunday later in the day leaves the band's first day out.
    EXPECT_EQ(MacWeekCalendar::cell(local(2026, 3, 9, 0), local(2026, 3, 15, 12), now, now, monday).mark,
              MacWeekCalendar::Mark::none);
}

TEST_F(CalendarPickerTest, TheMonthGridNeverOffersAMonthAhead)
{
    const QDateTime now = local(2026, 3, 10, 15);
    setNow(now);
    MacCalendarPickerSheet sheet(local(2026, 2, 14), Timeframe::month);
    CalendarMonthPicker *grid = sheet.monthPicker();
    ASSERT_TRUE(grid);
    EXPECT_EQ(sheet.title(), u"select month"_s);
    EXPECT_FALSE(grid->nextButton()->isEnabled());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(grid->isDisabled(i), i > 2) << i;
    grid->clickMonth(5);
    EXPECT_EQ(sheet.tempDate(), local(2026, 2, 14)) << "a month ahead takes no tap";
    grid->clickMonth(0);
    EXPECT_EQ(sheet.tempDate(), local(2026, 1, 1, 0)) << "the first day of the month at midnight";

    grid->clickMonth(2);
    grid->previousYear();
    EXPECT_TRUE(grid->nextButton()->isEnabled());
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(grid->isDisabled(i)) << i;
    grid->clickMonth(10);
    grid->nextYear();
    EXPECT_EQ(sheet.tempDate(), local(2026, 11, 1, 0));
    EXPECT_TRUE(grid->isDisabled(10)) << "November of this year: shown dimmed and not chosen";
    QSignalSpy chosen(&sheet, &MacCalendarPickerSheet::anchorChosen);
    sheet.done();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toDateTime(), now);

    CalendarMonthPicker leap(local(2028, 2, 29));
    leap.previousYear();
    EXPECT_EQ(leap.date(), local(2027, 2, 28)) << "29 February steps back to the 28th";
}

#include "TamsoMac/Views/Stats/MacDayCalendar.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "platform/Clock.h"

MacDayCalendar::Cell MacDayCalendar::cell(const QDateTime &date, const QDateTime &selectedDate,
                                          const QDateTime &currentMonth, const QDateTime &now)
{
    Cell cell;
    cell.enabled = !(LocalCalendar::startOfDay(date) > LocalCalendar::startOfDay(now));
    const bool selected = LocalCalendar::isSameDay(date, selectedDate);
    const bool today = LocalCalendar::isSameDay(date, now);
    const bool inMonth = LocalCalendar::isSameMonth(date, currentMonth);
    if (!cell.enabled)
        cell.number = GlassPainting::white(0.25);
    else if (selected)
        cell.number = Qt::black;
    else if (inMonth)
        cell.number = Qt::white;
    else
        cell.number = GlassPainting::white(0.4);
    if (selected && cell.enabled)
        cell.mark = Mark::selected;
    else if (today)
        cell.mark = Mark::today;
    return cell;
}

MacDayCalendar::MacDayCalendar(const QDateTime &selectedDate, const LocalCalendar &calendar, QWidget *parent)
    : MonthGridCalendar(selectedDate, selectedDate, calendar, parent)
{
}

bool MacDayCalendar::isCellEnabled(const QDateTime &date, const QDateTime &todayStart) const
{
    return !(LocalCalendar::startOfDay(date) > todayStart);
}

void MacDayCalendar::paintCell(QPainter &painter, const QRectF &frame, const QDateTime &date,
                               const QDateTime &todayStart) const
{
    // The clock's moment of this drawing: the start of today stands for it.
    const Cell style = cell(date, selectedDate(), currentMonth(), todayStart);
    if (style.mark == Mark::selected)
        paintChosenCircle(painter, frame);
    else if (style.mark == Mark::today)
        paintTodayRing(painter, frame);
    paintDayNumber(painter, frame, date, QStringLiteral("Outfit-Medium"), style.number);
}

void MacDayCalendar::tapCell(const QDateTime &date)
{
    const QDateTime day = LocalCalendar::startOfDay(date);
    setCurrentMonth(day);
    setSelectedDate(day);
}

#include "TamsoMac/Views/Stats/MacWeekCalendar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "TamsoMac/Components/GlassPainting.h"
#include "platform/Clock.h"

namespace {

constexpr qreal kBandHeight = 34;
constexpr qreal kBandRadius = 17;

QDateTime earlier(const QDateTime &a, const QDateTime &b)
{
    return b < a ? b : a;
}

// A band piece with rounded corners on the chosen sides.
QPainterPath bandShape(const QRectF &rect, bool roundLeft, bool roundRight)
{
    const qreal r = std::min(kBandRadius, rect.height() / 2);
    QPainterPath path;
    path.moveTo(rect.left() + (roundLeft ? r : 0), rect.top());
    path.lineTo(rect.right() - (roundRight ? r : 0), rect.top());
    if (roundRight)
        path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -180);
    else
        path.lineTo(rect.right(), rect.bottom());
    path.lineTo(rect.left() + (roundLeft ? r : 0), rect.bottom());
    if (roundLeft)
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 270, -180);
    else
        path.lineTo(rect.left(), rect.top());
    path.closeSubpath();
    return path;
}

} // namespace

bool MacWeekCalendar::isWeekDisabled(const QDateTime &date, const QDateTime &todayStart, const LocalCalendar &calendar)
{
    const std::optional<LocalCalendar::Interval> week = calendar.weekInterval(date);
    if (!week)
        return false;
    return LocalCalendar::startOfDay(week->start) > todayStart;
}

QDateTime MacWeekCalendar::selectedWeekStart(const QDateTime &selectedDate)
{
    return LocalCalendar::addingDays(selectedDate, -6).value_or(selectedDate);
}

std::optional<QDateTime> MacWeekCalendar::weekChoice(const QDateTime &date, const LocalCalendar &calendar)
{
    const std::optional<LocalCalendar::Interval> week = calendar.weekInterval(date);
    if (!week)
        return std::nullopt;
    return LocalCalendar::addingDays(week->start, 6).value_or(date);
}

MacWeekCalendar::Cell MacWeekCalendar::cell(const QDateTime &date, const QDateTime &selectedDate,
                                            const QDateTime &currentMonth, const QDateTime &now,
                                            const LocalCalendar &calendar)
{
    Cell cell;
    cell.enabled = !isWeekDisabled(date, LocalCalendar::startOfDay(now), calendar);
    const QDateTime weekStart = selectedWeekStart(selectedDate);
    const bool inSelectedWeek = !(date < weekStart) && !(date > selectedDate);
    cell.bandStart = LocalCalendar::isSameDay(date, weekStart);
    cell.bandEnd = LocalCalendar::isSameDay(date, selectedDate);
    const bool today = LocalCalendar::isSameDay(date, now);
    const bool inMonth = LocalCalendar::isSameMonth(date, currentMonth);
    if (!cell.enabled)
        cell.number = GlassPainting::white(0.25);
    else if (inSelectedWeek)
        cell.number = cell.bandStart || cell.bandEnd ? QColor(Qt::black) : QColor(Qt::white);
    else if (inMonth)
        cell.number = Qt::white;
    else
        cell.number = GlassPainting::white(0.4);
    cell.semibold = inSelectedWeek && cell.enabled;
    if (inSelectedWeek && cell.enabled)
        cell.mark = Mark::band;
    else if (today && cell.enabled)
        cell.mark = Mark::today;
    return cell;
}

MacWeekCalendar::MacWeekCalendar(const QDateTime &selectedDate, const LocalCalendar &calendar, QWidget *parent)
    : MonthGridCalendar(selectedDate, earlier(selectedDate, Clock::current().now()), calendar, parent)
{
}

bool MacWeekCalendar::isCellEnabled(const QDateTime &date, const QDateTime &todayStart) const
{
    return !isWeekDisabled(date, todayStart, calendar());
}

void MacWeekCalendar::paintCell(QPainter &painter, const QRectF &frame, const QDateTime &date,
                                const QDateTime &todayStart) const
{
    const Cell style = cell(date, selectedDate(), currentMonth(), todayStart, calendar());
    if (style.mark == Mark::band) {
        // The seven pieces touch, so together they read as one band with rounded ends.
        const QRectF band(frame.left(), frame.center().y() - kBandHeight / 2, frame.width(), kBandHeight);
        painter.fillPath(bandShape(band, style.bandStart, style.bandEnd), GlassPainting::white(0.2));
        if (style.bandStart || style.bandEnd)
            paintChosenCircle(painter, frame);
    } else if (style.mark == Mark::today) {
        paintTodayRing(painter, frame);
    }
    paintDayNumber(painter, frame, date,
                   style.semibold ? QStringLiteral("Outfit-SemiBold") : QStringLiteral("Outfit-Medium"), style.number);
}

void MacWeekCalendar::tapCell(const QDateTime &date)
{
    if (const std::optional<QDateTime> choice = weekChoice(date, calendar()))
        setSelectedDate(*choice);
}

#include "TamsoMac/Views/Stats/MonthGridCalendar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Views/Stats/CalendarMonthHeader.h"
#include "TamsoMac/Views/Stats/CalendarWeekdayHeader.h"
#include "platform/Clock.h"

namespace {

constexpr qreal kGridBottom = 16;
constexpr qreal kMark = 32;

QRectF markRect(const QRectF &cell)
{
    return QRectF(cell.center() - QPointF(kMark / 2, kMark / 2), QSizeF(kMark, kMark));
}

} // namespace

bool MonthGridCalendar::canGoToNextMonth(const QDateTime &currentMonth, const QDateTime &now)
{
    const QDate month = LocalCalendar::localDate(currentMonth);
    if (!month.isValid())
        return false;
    const std::optional<QDateTime> first = LocalCalendar::firstOfMonth(month.year(), month.month());
    return first && *first < LocalCalendar::startOfDay(now);
}

QString MonthGridCalendar::monthTitle(const QDateTime &month)
{
    return DateText::lowered(DateText::format(LocalCalendar::localDate(month), u"MMMM yyyy"));
}

MonthGridCalendar::MonthGridCalendar(const QDateTime &selectedDate, const QDateTime &currentMonth,
                                     const LocalCalendar &calendar, QWidget *parent)
    : QWidget(parent)
    , m_calendar(calendar)
    , m_selectedDate(selectedDate)
    , m_currentMonth(currentMonth)
    , m_header(new CalendarMonthHeader(this))
    , m_weekdays(new CalendarWeekdayHeader(calendar.firstWeekday(), this))
    , m_gridSpace(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_weekdays);
    layout->addItem(m_gridSpace);
    connect(m_header, &CalendarMonthHeader::back, this, &MonthGridCalendar::goBack);
    connect(m_header, &CalendarMonthHeader::forward, this, &MonthGridCalendar::goForward);
    refresh();
}

MonthGridCalendar::~MonthGridCalendar() = default;

void MonthGridCalendar::goBack()
{
    if (const std::optional<QDateTime> month = LocalCalendar::addingMonths(m_currentMonth, -1))
        setCurrentMonth(*month);
}

void MonthGridCalendar::goForward()
{
    if (!canGoToNextMonth(m_currentMonth, Clock::current().now()))
        return;
    if (const std::optional<QDateTime> month = LocalCalendar::addingMonths(m_currentMonth, 1))
        setCurrentMonth(*month);
}

void MonthGridCalendar::setSelectedDate(const QDateTime &date)
{
    m_selectedDate = date;
    update();
    emit selectedDateChanged(date);
}

void MonthGridCalendar::setCurrentMonth(const QDateTime &month)
{
    m_currentMonth = month;
    refresh();
}

void MonthGridCalendar::refresh()
{
    const qsizetype rowsBefore = m_days.size() / 7;
    m_days = m_calendar.calendarDays(m_currentMonth);
    m_header->setTitle(monthTitle(m_currentMonth));
    m_header->setCanGoBack(true);
    m_header->setCanGoForward(canGoToNextMonth(m_currentMonth, Clock::current().now()));
    m_gridSpace->changeSize(0, int(gridHeight()), QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout()->invalidate();
    updateGeometry();
    update();
    if (m_days.size() / 7 != rowsBefore)
        emit heightChanged();
}

qreal MonthGridCalendar::gridTop() const
{
    return m_weekdays->geometry().bottom() + 1;
}

qreal MonthGridCalendar::gridHeight() const
{
    return std::ceil(m_days.size() / 7.0) * rowHeight + kGridBottom;
}

QSize MonthGridCalendar::sizeHint() const
{
    const int width = std::max(m_header->sizeHint().width(), int(2 * sidePadding + 7 * cellSide));
    return QSize(width, m_header->sizeHint().height() + m_weekdays->sizeHint().height() + int(gridHeight()));
}

QRectF MonthGridCalendar::cellRect(int index) const
{
    if (index < 0 || index >= m_days.size())
        return {};
    const qreal gridWidth = std::max<qreal>(0, width() - 2 * sidePadding);
    const qreal spacing = columnSpacing();
    const qreal column = std::max<qreal>(0, (gridWidth - 6 * spacing) / 7);
    const int row = index / 7;
    const int col = index % 7;
    const qreal left = sidePadding + col * (column + spacing);
    const qreal top = gridTop() + row * rowHeight;
    if (cellsFillColumns())
        return QRectF(left, top, column, rowHeight);
    return QRectF(left + (column - cellSide) / 2, top, cellSide, rowHeight);
}

std::optional<int> MonthGridCalendar::cellAt(const QPointF &point) const
{
    for (int i = 0; i < m_days.size(); ++i) {
        if (cellRect(i).contains(point))
            return i;
    }
    return std::nullopt;
}

void MonthGridCalendar::clickCell(int index)
{
    if (index < 0 || index >= m_days.size())
        return;
    const QDateTime todayStart = LocalCalendar::startOfDay(Clock::current().now());
    if (isCellEnabled(m_days[index], todayStart))
        tapCell(m_days[index]);
}

void MonthGridCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = cellAt(event->position());
    event->accept();
}

void MonthGridCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const std::optional<int> pressed = m_pressed;
    m_pressed.reset();
    if (pressed && cellAt(event->position()) == pressed)
        clickCell(*pressed);
}

void MonthGridCalendar::paintChosenCircle(QPainter &painter, const QRectF &cell)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(markRect(cell));
}

void MonthGridCalendar::paintTodayRing(QPainter &painter, const QRectF &cell)
{
    painter.setPen(QPen(GlassPainting::white(0.5), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(markRect(cell).adjusted(0.5, 0.5, -0.5, -0.5));
}

void MonthGridCalendar::paintDayNumber(QPainter &painter, const QRectF &cell, const QDateTime &date,
                                       const QString &font, const QColor &color)
{
    painter.setFont(appFont(font, 15));
    painter.setPen(color);
    painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::number(LocalCalendar::localDate(date).day()));
}

void MonthGridCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Today, the dimmed cells and the chevron follow the clock at each drawing.
    const QDateTime todayStart = LocalCalendar::startOfDay(Clock::current().now());
    for (int i = 0; i < m_days.size(); ++i)
        paintCell(painter, cellRect(i), m_days[i], todayStart);
}

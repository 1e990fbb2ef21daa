#pragma once

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>

#include "TamsoMac/Helpers/LocalCalendar.h"

class CalendarMonthHeader;
class CalendarWeekdayHeader;
class QPainter;
class QSpacerItem;

// A month shown as whole weeks under its title and the weekday names, days of the neighbouring months
// included and dimmed. The chevrons step a month back (without limit) or forward (only while the month
// shown begins before today). What a cell shows and what a click on it chooses is the subclass's; the
// choice lands in selectedDate, which the owner reads through selectedDateChanged(). Nothing animates.
class MonthGridCalendar : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthGridCalendar)

public:
    static constexpr qreal sidePadding = 16;
    static constexpr qreal rowHeight = 40;
    static constexpr qreal cellSide = 40;

    // The month on display may move on while its first day begins before today.
    static bool canGoToNextMonth(const QDateTime &currentMonth, const QDateTime &now);
    // "december 2025".
    static QString monthTitle(const QDateTime &month);

    ~MonthGridCalendar() override;

    QDateTime selectedDate() const { return m_selectedDate; }
    QDateTime currentMonth() const { return m_currentMonth; }
    const LocalCalendar &calendar() const { return m_calendar; }
    // The dates of the grid shown, each the start of its day.
    const QList<QDateTime> &days() const { return m_days; }

    void goBack();
    void goForward();

    // A cell's frame in widget coordinates, and the cell under a point.
    QRectF cellRect(int index) const;
    std::optional<int> cellAt(const QPointF &point) const;
    // Presses the cell as a click would (a disabled cell takes none).
    void clickCell(int index);
    CalendarMonthHeader *monthHeader() const { return m_header; }
    CalendarWeekdayHeader *weekdayHeader() const { return m_weekdays; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void selectedDateChanged(const QDateTime &date);
    // The grid changed its number of rows, and with it its height.
    void heightChanged();

protected:
    MonthGridCalendar(const QDateTime &selectedDate, const QDateTime &currentMonth, const LocalCalendar &calendar,
                      QWidget *parent);

    virtual bool isCellEnabled(const QDateTime &date, const QDateTime &todayStart) const = 0;
    virtual void paintCell(QPainter &painter, const QRectF &cell, const QDateTime &date,
                           const QDateTime &todayStart) const = 0;
    virtual void tapCell(const QDateTime &date) = 0;
    // The gap between the columns; cells either stand centred in their columns or fill them.
    virtual qreal columnSpacing() const = 0;
    virtual bool cellsFillColumns() const = 0;

    void setSelectedDate(const QDateTime &date);
    void setCurrentMonth(const QDateTime &month);

    // The marks both calendars draw behind a day's number, centred in its cell, and the number.
    static void paintChosenCircle(QPainter &painter, const QRectF &cell);
    static void paintTodayRing(QPainter &painter, const QRectF &cell);
    static void paintDayNumber(QPainter &painter, const QRectF &cell, const QDateTime &date, const QString &font,
                               const QColor &color);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();
    qreal gridTop() const;
    qreal gridHeight() const;

    LocalCalendar m_calendar;
    QDateTime m_selectedDate;
    QDateTime m_currentMonth;
    QList<QDateTime> m_days;
    CalendarMonthHeader *m_header;
    CalendarWeekdayHeader *m_weekdays;
    QSpacerItem *m_gridSpace;
    std::optional<int> m_pressed;
};

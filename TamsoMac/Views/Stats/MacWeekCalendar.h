#pragma once

#include <QColor>

#include "TamsoMac/Views/Stats/MonthGridCalendar.h"

// A month grid in which the user picks one week: a click on any day chooses its whole week, which the
// choice names by the first moment of its last day (the Sunday of a Monday-first week). Rows that
// begin after today are dimmed and take no click; the current week stays open, its later days too.
class MacWeekCalendar final : public MonthGridCalendar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacWeekCalendar)

public:
    enum class Mark { none, band, today };
    struct Cell
    {
        bool enabled = true;
        QColor number;
        bool semibold = false;
        Mark mark = Mark::none;
        bool bandStart = false;
        bool bandEnd = false;
    };
    static Cell cell(const QDateTime &date, const QDateTime &selectedDate, const QDateTime &currentMonth,
                     const QDateTime &now, const LocalCalendar &calendar);
    // A week is closed when it begins after today.
    static bool isWeekDisabled(const QDateTime &date, const QDateTime &todayStart, const LocalCalendar &calendar);
    // The band runs from 6 days before the chosen date to it.
    static QDateTime selectedWeekStart(const QDateTime &selectedDate);
    // What a click on a day chooses: the first moment of its week's last day.
    static std::optional<QDateTime> weekChoice(const QDateTime &date, const LocalCalendar &calendar);

    // Shows the month of the chosen date, or the current month when that date lies after now.
    MacWeekCalendar(const QDateTime &selectedDate, const LocalCalendar &calendar, QWidget *parent = nullptr);

protected:
    bool isCellEnabled(const QDateTime &date, const QDateTime &todayStart) const override;
    void paintCell(QPainter &painter, const QRectF &cell, const QDateTime &date,
                   const QDateTime &todayStart) const override;
    void tapCell(const QDateTime &date) override;
    qreal columnSpacing() const override { return 0; }
    bool cellsFillColumns() const override { return true; }
};

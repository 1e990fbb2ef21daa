#pragma once

#include <QColor>

#include "TamsoMac/Views/Stats/MonthGridCalendar.h"

// A month grid in which the user picks one day. Days after today are dimmed and take no click; a click
// on a day of a neighbouring month picks it and shows its month.
class MacDayCalendar final : public MonthGridCalendar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacDayCalendar)

public:
    enum class Mark { none, selected, today };
    struct Cell
    {
        bool enabled = true;
        QColor number;
        Mark mark = Mark::none;
    };
    static Cell cell(const QDateTime &date, const QDateTime &selectedDate, const QDateTime &currentMonth,
                     const QDateTime &now);

    // Shows the month of the chosen day.
    MacDayCalendar(const QDateTime &selectedDate, const LocalCalendar &calendar, QWidget *parent = nullptr);

protected:
    bool isCellEnabled(const QDateTime &date, const QDateTime &todayStart) const override;
    void paintCell(QPainter &painter, const QRectF &cell, const QDateTime &date,
                   const QDateTime &todayStart) const override;
    void tapCell(const QDateTime &date) override;
    qreal columnSpacing() const override { return 8; }
    bool cellsFillColumns() const override { return false; }
};

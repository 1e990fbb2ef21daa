#pragma once

#include <QStringList>
#include <QWidget>

// The row of short weekday names over a month grid, starting with the calendar's first weekday.
class CalendarWeekdayHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarWeekdayHeader)

public:
    // firstWeekday counts Sunday as 1: with 2 the row reads mon ... sun.
    static QStringList symbols(int firstWeekday);

    explicit CalendarWeekdayHeader(int firstWeekday, QWidget *parent = nullptr);

    const QStringList &shownSymbols() const { return m_symbols; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_symbols;
};

#pragma once

#include <QDateTime>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Views/Stats/ChartsView.h"

class CalendarMonthPicker;
class MonthGridCalendar;
class QAbstractButton;
class QLabel;

// Where the statistics page's period is chosen: a month grid of days for a day, of weeks for a week,
// the twelve months of a year for a month. The choice is worked on privately and reaches the page only
// through "done"; "cancel" and Escape leave the page's period as it was. The future cannot be chosen.
class MacCalendarPickerSheet final : public Sheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacCalendarPickerSheet)

public:
    static constexpr int width = 380;

    // Where the working date starts: the anchor, or now when the anchor lies later; for a week the
    // first moment of that week's last day.
    static QDateTime initialDate(const QDateTime &anchor, ChartsView::Timeframe timeframe, const QDateTime &now);
    // What "done" writes: the working date, or now when it lies later.
    static QDateTime chosenAnchor(const QDateTime &tempDate, const QDateTime &now);

    MacCalendarPickerSheet(const QDateTime &anchor, ChartsView::Timeframe timeframe, QWidget *parent = nullptr);

    ChartsView::Timeframe timeframe() const { return m_timeframe; }
    QDateTime tempDate() const { return m_tempDate; }
    QString title() const;
    // The hosted calendar (day and week), or the month grid (month); the other is null.
    MonthGridCalendar *calendar() const { return m_calendar; }
    CalendarMonthPicker *monthPicker() const { return m_monthPicker; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *doneButton() const { return m_done; }

    void done();
    void cancel();

signals:
    // "done" was pressed; the sheet closes right after.
    void anchorChosen(const QDateTime &anchor);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitHeight();

    ChartsView::Timeframe m_timeframe;
    QDateTime m_tempDate;
    QLabel *m_title;
    MonthGridCalendar *m_calendar = nullptr;
    CalendarMonthPicker *m_monthPicker = nullptr;
    QAbstractButton *m_cancel;
    QAbstractButton *m_done;
};

#pragma once

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/SpringAnimation.h"

class QAbstractButton;

// One year as twelve month tiles under the year and its two chevrons. The chosen month is raised and
// outlined; months after the current one are dimmed and take no click, and the year never moves past
// the current one. The choice is written into the working date, which the owner reads through
// dateChanged().
class CalendarMonthPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarMonthPicker)

public:
    static constexpr qreal cellHeight = 60;
    static constexpr qreal rowSpacing = 16;
    static constexpr qreal columnSpacing = 8;
    static constexpr qreal springResponse = 0.3;
    static constexpr qreal springDamping = 0.8;

    static bool canGoToNextYear(const QDateTime &date, const QDateTime &now);
    // month: 1 to 12 of the displayed year.
    static bool isMonthDisabled(int displayedYear, int month, const QDateTime &now);
    // The working date after a click on a month: midnight of its first day.
    static std::optional<QDateTime> monthChoice(int year, int month);

    explicit CalendarMonthPicker(const QDateTime &date, QWidget *parent = nullptr);

    QDateTime date() const { return m_date; }
    int displayedYear() const;
    // The tile of the month (0 to 11) in widget coordinates.
    QRectF cellRect(int monthIndex) const;
    bool isSelected(int monthIndex) const;
    bool isDisabled(int monthIndex) const;
    void clickMonth(int monthIndex);
    void previousYear();
    void nextYear();
    QAbstractButton *previousButton() const { return m_previous; }
    QAbstractButton *nextButton() const { return m_next; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void dateChanged(const QDateTime &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setDate(const QDateTime &date);
    void syncEmphasis(bool animated);
    void placeButtons();
    qreal gridTop() const;
    std::optional<int> monthAt(const QPointF &point) const;

    QDateTime m_date;
    QAbstractButton *m_previous;
    QAbstractButton *m_next;
    QList<SpringAnimation> m_emphasis;
    std::optional<int> m_pressed;
    FrameTicker m_ticker;
};

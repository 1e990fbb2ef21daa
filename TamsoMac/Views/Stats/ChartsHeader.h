#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Views/Stats/ChartsView.h"

// The statistics page's top row: the day, week and month tabs, then on the right the token balance in
// a pill and the calendar button. The owner keeps the timeframe and the balance; clicks are reported.
class ChartsHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartsHeader)

public:
    static constexpr qreal spacing = 16;
    static constexpr double tabFadeSeconds = 0.2;

    explicit ChartsHeader(QWidget *parent = nullptr);

    ChartsView::Timeframe timeframe() const { return m_timeframe; }
    // animated: the tabs cross-fade (a click); otherwise they switch at once.
    void setTimeframe(ChartsView::Timeframe timeframe, bool animated = false);
    qint64 balance() const { return m_balance; }
    void setBalance(qint64 balance);
    void setAuraColor(const QColor &color);
    QColor auraColor() const { return m_auraColor; }
    // The balance as the pill shows it.
    QString balanceText() const;

    // Click targets in widget coordinates.
    QRectF tabRect(ChartsView::Timeframe timeframe) const;
    QRectF balanceRect() const;
    QRectF calendarRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void timeframeActivated(ChartsView::Timeframe timeframe);
    void balanceClicked();
    void calendarClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class Target { none, day, week, month, balance, calendar };
    Target targetAt(const QPointF &point) const;
    void relayout();
    // How far the tabs have moved from the previous timeframe to the current one: 0 to 1.
    qreal fadeProgress() const;

    ChartsView::Timeframe m_timeframe = ChartsView::Timeframe::day;
    ChartsView::Timeframe m_previous = ChartsView::Timeframe::day;
    double m_fadeStart = 0;
    qint64 m_balance = 0;
    QColor m_auraColor;
    QRectF m_tabs[3];
    QRectF m_balanceRect;
    QRectF m_calendarRect;
    Target m_pressed = Target::none;
    FrameTicker m_ticker;
};

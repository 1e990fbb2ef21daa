#pragma once

#include <QColor>
#include <QWidget>

#include "TamsoMac/Components/FrameTicker.h"

// The indeterminate progress mark of a view that waits: twelve spokes around a centre, the brightest
// one stepping round once a second with a fading trail behind it. One colour, two sizes. It moves only
// while on screen and never takes a click.
class ActivitySpinner final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivitySpinner)

public:
    enum class Size { small, large };

    static constexpr int spokeCount = 12;
    static constexpr std::chrono::milliseconds frameInterval {1000 / spokeCount};

    ActivitySpinner(Size size, const QColor &color, QWidget *parent = nullptr);

    // The side of the square a size takes, in logical pixels.
    static int side(Size size);
    // The spoke that leads at a moment (seconds on the clock's monotonic time).
    static int leadingSpoke(double seconds);
    // How opaque a spoke is while another leads: full for the leader, fading over the spokes behind it.
    static qreal spokeOpacity(int spoke, int leading);

    QColor color() const { return m_color; }
    bool isTicking() const { return m_ticker.isTicking(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    FrameTicker m_ticker;
};

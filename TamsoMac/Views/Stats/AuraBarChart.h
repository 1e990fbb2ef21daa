#pragma once

#include <QCache>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/SpringAnimation.h"
#include "TamsoMac/Views/Stats/ChartsView.h"

class QPainter;

// The bar chart of a week or a month: one bar per day in the aura colour, as tall as the day's social
// time against the period's largest (at least a minute), over two dashed grid lines whose times stand in
// a gutter on the right, with the day of the month under the bars. A click on a bar selects its day and
// a second click clears it: the chosen bar grows and glows, the others dim, and a tooltip near the top
// names the day and its time. Future days keep their place and label but draw nothing and take no click.
class AuraBarChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuraBarChart)

public:
    static constexpr qreal gutter = 40;
    static constexpr qreal barSpacing = 4;
    static constexpr qreal maxBarWidth = 44;
    static constexpr qreal labelGap = 8;
    static constexpr qreal springResponse = 0.3;
    static constexpr qreal springDamping = 0.8;

    // The value at the top of the plot: the largest day, at least 60 seconds.
    static double maxSeconds(const QList<ChartsView::DayStat> &stats);
    // A bar's height: its share of the top, at least a 2-point stub for a day that is not in the future.
    static qreal barHeight(const ChartsView::DayStat &stat, double maxSeconds, qreal chartHeight);
    // Whether bar i carries a day label. An interval below 1 counts as 1.
    static bool showsLabel(int index, int labelEvery);
    // The columns of count bars across a plot of the given width, each the full plot height.
    static QList<QRectF> columnRects(qreal plotWidth, int count, qreal chartHeight);
    // The column under a point of the plot, if any (the gaps between columns belong to none).
    static std::optional<int> columnAt(const QPointF &point, qreal plotWidth, int count, qreal chartHeight);
    // Where the tooltip of bar index is centred: over its column, held 55 points from either edge,
    // 34 points below the top.
    static QPointF tooltipCenter(qreal plotWidth, int count, int index);
    // The tooltip's two lines for a day.
    static QString tooltipDate(const QDateTime &date);

    explicit AuraBarChart(QWidget *parent = nullptr);

    const QList<ChartsView::DayStat> &stats() const { return m_stats; }
    void setStats(const QList<ChartsView::DayStat> &stats);
    QColor auraColor() const { return m_auraColor; }
    void setAuraColor(const QColor &color);
    int labelEvery() const { return m_labelEvery; }
    void setLabelEvery(int labelEvery);
    qreal chartHeight() const { return m_chartHeight; }
    void setChartHeight(qreal height);
    std::optional<int> selection() const { return m_selection; }
    // A selection set from outside shows at once, without the spring.
    void setSelection(std::optional<int> selection);

    // A click's effect: a future day ignores it, the selected bar clears the selection, any other bar
    // becomes the selection. Animated when on screen.
    void tap(int index);

    // Geometry in widget coordinates.
    qreal plotWidth() const;
    QRectF plotRect() const;
    // Bar index at rest (without the selected bar's growth).
    QRectF barRect(int index) const;
    // The tooltip's box, when a valid bar is selected.
    std::optional<QRectF> tooltipRect() const;
    // The two y labels' texts.
    QString topLabel() const;
    QString middleLabel() const;
    // Whether the selection spring is still moving.
    bool isAnimating() const { return m_ticker.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the selection by a click.
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Bar
    {
        // 1 while the bar is the selected one.
        SpringAnimation chosen {springResponse, springDamping, 0.002};
        // 1 while another bar is selected.
        SpringAnimation dimmed {springResponse, springDamping, 0.002};
    };

    void syncBars(bool animated);
    void tick();
    qreal labelRowHeight() const;
    std::optional<int> columnUnder(const QPointF &point) const;
    // A bar of that size in device pixels, filled with the aura gradient.
    QImage barImage(const QSizeF &size, qreal ratio) const;
    void paintBars(QPainter &painter) const;

    QList<ChartsView::DayStat> m_stats;
    QColor m_auraColor;
    int m_labelEvery = 1;
    qreal m_chartHeight = 160;
    std::optional<int> m_selection;
    QList<Bar> m_bars;
    std::optional<int> m_pressed;
    FrameTicker m_ticker;
    // Filled bars by pixel size; a few months of different heights at two scales.
    mutable QCache<QString, QImage> m_barImages {8 * 1024 * 1024};
    // The bars with their glow as last drawn: a repaint that changes nothing about them (the page
    // scrolling, a sheet fading over it) only copies this.
    QImage m_layer;
    bool m_layerDirty = true;
};

#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/SpringAnimation.h"

// The capsule segmented control of the screens: text segments on a faint glass track, the chosen one
// marked by a raised knob that springs over to a newly clicked segment. The choice lives with the
// caller: the picker shows the selection it is given and reports each click through activated(); a
// selection set from outside moves the knob at once.
class GlassSegmentedPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassSegmentedPicker)

public:
    struct Option
    {
        QVariant value;
        // A screen-text key, shown translated.
        QString label;
    };

    // Where the segments sit for labels of the given sizes: a row with 2 points between segments and
    // a 3-point margin all round; each segment is its label plus 16 points left and right and 7 above
    // and below. An empty row is the margin alone.
    struct Layout
    {
        QList<QRectF> segments;
        QSizeF size;
    };
    static Layout layout(const QList<QSizeF> &labelSizes);

    static constexpr double springResponse = 0.32;
    static constexpr double springDamping = 0.82;

    explicit GlassSegmentedPicker(QWidget *parent = nullptr);
    GlassSegmentedPicker(const QList<Option> &options, const QVariant &selection, QWidget *parent = nullptr);

    QList<Option> options() const { return m_options; }
    void setOptions(const QList<Option> &options);
    QVariant selection() const { return m_selection; }
    // A change made outside a click: no spring.
    void setSelection(const QVariant &selection);

    // The first segment whose value equals the selection; -1 for none.
    int selectedIndex() const;
    // The segments as laid out now, in widget coordinates.
    QList<QRectF> segmentRects() const;
    // Where the knob is drawn at this moment (mid-spring too); none while no segment is selected.
    std::optional<QRectF> knobRect() const;
    bool isAnimating() const { return m_ticker.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // A click on a segment wrote its value to the selection (also when it was already selected).
    void activated(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Segment
    {
        QString text;
        QRectF rect;
        SpringAnimation emphasis { springResponse, springDamping, 0.002 };
    };

    void relayout();
    void select(const QVariant &value, bool animated);
    void settle();
    void tick();
    int segmentAt(const QPointF &point) const;
    QPointF origin() const;

    QList<Option> m_options;
    QVariant m_selection;
    QList<Segment> m_segments;
    QSizeF m_rowSize;
    SpringAnimation m_knobX { springResponse, springDamping, 0.05 };
    SpringAnimation m_knobWidth { springResponse, springDamping, 0.05 };
    int m_pressed = -1;
    FrameTicker m_ticker;
};

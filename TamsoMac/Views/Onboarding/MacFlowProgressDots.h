#pragma once

#include <QList>
#include <QWidget>

#include "TamsoMac/Components/AnimatedValue.h"
#include "TamsoMac/Components/FrameTicker.h"

// The row of progress capsules in the top-trailing corner of the first-run screens: one long bright
// capsule for the step on screen, short faint ones for the rest. A change of step springs the new
// capsule long and the old one short. The row keeps its trailing edge where the host puts the widget's
// right edge, so the host anchors it to the corner.
class MacFlowProgressDots final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacFlowProgressDots)

public:
    static constexpr qreal dotHeight = 4;
    static constexpr qreal spacing = 5;
    static constexpr qreal currentWidth = 16;
    static constexpr qreal otherWidth = 5;
    static constexpr qreal currentOpacity = 0.55;
    static constexpr qreal otherOpacity = 0.18;
    static constexpr double springResponse = 0.45;
    static constexpr double springDamping = 0.7;

    MacFlowProgressDots(int total, int current, QWidget *parent = nullptr);

    int total() const { return m_total; }
    int current() const { return m_current; }
    // Moves the highlight; an index outside the row highlights nothing.
    void setCurrent(int current);

    // One capsule as drawn at rest: width and white opacity.
    struct Capsule
    {
        qreal width = 0;
        qreal opacity = 0;
    };
    static Capsule capsule(bool highlighted);
    // Capsule i as it is drawn now (mid-spring while the highlight moves).
    Capsule capsuleNow(int index) const;
    // The row's width at rest.
    static qreal restingWidth(int total);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tick();

    int m_total;
    int m_current;
    // Per capsule, 1 when highlighted, 0 when not, in between while springing.
    QList<AnimatedValue> m_highlight;
    FrameTicker m_ticker;
};

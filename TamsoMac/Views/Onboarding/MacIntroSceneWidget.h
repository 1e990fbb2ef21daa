#pragma once

#include <QWidget>

#include <functional>

#include "TamsoMac/Components/AnimatedValue.h"
#include "TamsoMac/Components/FrameTicker.h"
#include "platform/Scheduler.h"

class QAbstractButton;

// What every scene of the cinematic introduction (and the quiz's loader) shares: the whole window to draw in, an
// entrance that runs once when the scene first comes on screen, state values animated as pure functions of the clock
// (so tests read them at any moment of virtual time), frames only while something moves, and delayed steps that die
// with the scene.
class MacIntroSceneWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacIntroSceneWidget)

public:
    using Action = std::function<void()>;

    ~MacIntroSceneWidget() override;

    // The introduction is moving on to another scene; this one now only fades out.
    virtual void sceneWillDisappear() { }

    bool hasAppeared() const { return m_appeared; }
    // True while some value of the scene is still moving.
    bool isAnimating() const { return !m_moving.isEmpty(); }

    // The moment animations are measured against: monotonic seconds of the current Clock.
    static double now() { return FrameTicker::monotonicSeconds(); }

    // Where a scene's content sits: the top of a block of contentHeight centred in the room left above
    // a bottom button (flexible spaces of equal height above and below the block, never negative).
    static qreal centredTop(qreal room, qreal contentHeight);
    // The space below every scene's bottom button.
    static constexpr qreal bottomButtonPadding = 44;

    // Fades a whole widget, children included (a scene or a page cross-fading with another).
    static void setFadeOpacity(QWidget *widget, qreal opacity);

protected:
    explicit MacIntroSceneWidget(QWidget *parent = nullptr);

    // The scene's entrance: called once, from the first show.
    virtual void runEntrance() = 0;
    // Geometry from the current size; called on every resize before the next paint.
    virtual void relayout() { }
    // Called on every frame while something moves, before the repaint: where a child widget takes
    // an animated value as a plain setting, it is handed over here.
    virtual void animationFrame() { }
    // Where a value's element is drawn, so a frame repaints only what moves (and the backdrop under it)
    // rather than the whole window; by default the whole scene.
    virtual QRect animatedArea(const AnimatedValue *value) const;
    // A drawn rectangle grown by a margin on every side (for glows, rises and springs).
    static QRect around(const QRectF &rect, qreal margin);

    void animate(AnimatedValue &value, double target, double duration, AnimatedValue::Curve curve, double delay = 0);
    void spring(AnimatedValue &value, double target, double response, double dampingFraction, double delay = 0);
    // Runs job after the delay unless the scene is gone by then.
    ScheduledTask after(double seconds, std::function<void()> job);

    // The scene's continue button: centred at the bottom, its click runs the action (always, whatever
    // the entrance is doing).
    void setBottomButton(QAbstractButton *button, Action action);
    // Places the bottom button for the current size and returns its top: the room left for content.
    qreal placeBottomButton();

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watch(AnimatedValue &value);
    void tick();

    FrameTicker m_ticker;
    QList<AnimatedValue *> m_moving;
    QAbstractButton *m_bottomButton = nullptr;
    bool m_appeared = false;
};

#pragma once

#include <QPointer>

#include <chrono>
#include <functional>

#include "platform/Scheduler.h"

class QWidget;

// The frame pulse of an animated widget. Frames come from the Scheduler, and only while the widget
// both wants them (setRunning) and is on screen (setShown from its show and hide events), so a widget
// scrolled away or in a hidden page costs nothing. A stop asked for while hidden stays a stop at the
// next show, and frames also wait while a sheet's panel hides the widget completely. Each frame runs the
// tick callback, by default the widget's update().
class FrameTicker
{
public:
    FrameTicker(QWidget *widget, std::chrono::milliseconds interval);
    ~FrameTicker();
    Q_DISABLE_COPY_MOVE(FrameTicker)

    void setTick(std::function<void()> tick) { m_tick = std::move(tick); }

    void setRunning(bool running);
    void setShown(bool shown);
    // Whether a sheet's panel hides the whole widget: its frames wait until the widget shows again. A
    // widget of which some part shows beside the panel goes on moving, dimmed.
    static bool isCoveredBySheet(const QWidget *widget);
    // A sheet went up, down or elsewhere: every ticker looks again whether it is covered.
    static void coversChanged();

    bool isRunning() const { return m_running; }
    // Frames are being scheduled right now.
    bool isTicking() const { return m_task.isActive(); }
    std::chrono::milliseconds interval() const { return m_interval; }

    // The moment every timeline effect is a function of: seconds since 2001-01-01 00:00:00 UTC on the
    // current Clock. Effects never accumulate between frames, so a widget that comes back on screen
    // continues where the clock stands and two widgets shown together move in step.
    static double timelineSeconds();
    // Monotonic seconds, for the length of a transition (a spring, a fade) that must not jump when the
    // wall clock is set.
    static double monotonicSeconds();

private:
    void sync();

    QPointer<QWidget> m_widget;
    std::chrono::milliseconds m_interval;
    std::function<void()> m_tick;
    ScheduledTask m_task;
    bool m_running = false;
    bool m_shown = false;
};

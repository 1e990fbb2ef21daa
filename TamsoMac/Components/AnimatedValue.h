#pragma once

#include <QEasingCurve>

#include <optional>

#include "TamsoMac/Components/SpringAnimation.h"

// One number of a view's state that moves to a new value over time: along a timing curve or a damped
// spring, optionally after a delay. Like SpringAnimation it is a pure function of time (the caller
// passes the moment, normally FrameTicker::monotonicSeconds()), so a test reads the value at any moment
// and any frame rate draws the same motion. A new animation starts from wherever the value is then.
class AnimatedValue
{
public:
    // The timing curves designers name: ease-in (0.42, 0, 1, 1), ease-out (0, 0, 0.58, 1) and ease-in-out
    // (0.42, 0, 0.58, 1) as cubic Béziers.
    enum class Curve { linear, easeIn, easeOut, easeInOut };

    explicit AnimatedValue(double value = 0);

    // Changes the value at once, ending any motion.
    void setValue(double value);
    // Moves to target over duration seconds, starting delay seconds after now.
    void animate(double target, double now, double duration, Curve curve, double delay = 0);
    // Moves to target on a spring (response in seconds, damping fraction), starting after the delay.
    void spring(double target, double now, double response, double dampingFraction, double delay = 0);

    double value(double now) const;
    // Where the value is heading (its value once settled).
    double target() const { return m_target; }
    bool isSettled(double now) const;

    // The progress of a curve at a fraction of its time, both 0...1.
    static double progress(Curve curve, double fraction);

private:
    double m_from;
    double m_target;
    double m_start = 0;
    double m_duration = 0;
    Curve m_curve = Curve::linear;
    std::optional<SpringAnimation> m_spring;
    double m_response = 0;
    double m_dampingFraction = 0;
};

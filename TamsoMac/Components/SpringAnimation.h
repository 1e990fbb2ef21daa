#pragma once

// One value following a damped spring, in closed form: the value at any moment is computed from where
// the motion started, never stepped frame by frame, so any frame rate (or a test reading one moment)
// sees the same curve. The spring is given as a designer gives it: the response is the period of the
// undamped oscillation in seconds and the damping fraction is 1 for critical damping (below 1 it
// overshoots a little, above 1 it creeps). Retargeting mid-flight keeps the current position and
// velocity, so a second click never makes the value jump.
class SpringAnimation
{
public:
    // epsilon: how close to rest, in the value's own unit, counts as settled.
    SpringAnimation(double response, double dampingFraction, double epsilon);

    // Puts the value at rest at once (a change made outside an animation).
    void jumpTo(double value);
    // Starts moving towards target at the given moment, from wherever the value is then.
    void animateTo(double target, double now);
    // Ends any motion at the target.
    void settle() { jumpTo(m_target); }

    double target() const { return m_target; }
    double value(double now) const;
    double velocity(double now) const;
    bool isSettled(double now) const;

    struct Motion
    {
        double displacement = 0; // from rest
        double velocity = 0;
    };
    // Where the motion is after t seconds, starting from displacement x0 with velocity v0.
    Motion motion(double x0, double v0, double t) const;

private:
    double elapsed(double now) const;

    double m_omega;
    double m_damping;
    double m_epsilon;
    double m_target = 0;
    double m_x0 = 0;
    double m_v0 = 0;
    double m_start = 0;
};

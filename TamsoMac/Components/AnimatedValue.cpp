#include "TamsoMac/Components/AnimatedValue.h"

#include <QPointF>

#include <algorithm>

namespace {

// Moments are sums of seconds in doubles: the end of a motion computed one way and the clock reading
// computed another may differ in the last bit. A nanosecond's tolerance makes "at the end" exact.
constexpr double kTolerance = 1e-9;

QEasingCurve bezier(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

} // namespace

AnimatedValue::AnimatedValue(double value)
    : m_from(value)
    , m_target(value)
{
}

void AnimatedValue::setValue(double value)
{
    m_from = value;
    m_target = value;
    m_duration = 0;
    m_spring.reset();
}

void AnimatedValue::animate(double target, double now, double duration, Curve curve, double delay)
{
    const double start = now + std::max(0.0, delay);
    // A motion still under way when this one starts hands over from where it will be then.
    m_from = value(start);
    m_target = target;
    m_start = start;
    m_duration = std::max(0.0, duration);
    m_curve = curve;
    m_spring.reset();
}

void AnimatedValue::spring(double target, double now, double response, double dampingFraction, double delay)
{
    const double start = now + std::max(0.0, delay);
    const double startValue = value(start);
    // The same spring retargeted keeps its speed; another one starts from rest where the value is.
    const bool sameSpring = m_spring && m_response == response && m_dampingFraction == dampingFraction;
    SpringAnimation motion = sameSpring ? *m_spring : SpringAnimation(response, dampingFraction, 1e-3);
    if (!sameSpring)
        motion.jumpTo(startValue);
    motion.animateTo(target, start);
    m_spring = motion;
    m_response = response;
    m_dampingFraction = dampingFraction;
    m_from = startValue;
    m_target = target;
    m_start = start;
    m_duration = 0;
}

double AnimatedValue::value(double now) const
{
    if (m_spring)
        return now < m_start ? m_from : m_spring->value(now);
    if (now <= m_start)
        return m_from;
    if (m_duration <= 0 || now >= m_start + m_duration - kTolerance)
        return m_target;
    return m_from + (m_target - m_from) * progress(m_curve, (now - m_start) / m_duration);
}

bool AnimatedValue::isSettled(double now) const
{
    if (m_spring)
        return now >= m_start && m_spring->isSettled(now);
    return m_from == m_target || now >= m_start + m_duration - kTolerance;
}

double AnimatedValue::progress(Curve curve, double fraction)
{
    static const QEasingCurve easeIn = bezier(QPointF(0.42, 0), QPointF(1, 1));
    static const QEasingCurve easeOut = bezier(QPointF(0, 0), QPointF(0.58, 1));
    static const QEasingCurve easeInOut = bezier(QPointF(0.42, 0), QPointF(0.58, 1));
    const double t = std::clamp(fraction, 0.0, 1.0);
    switch (curve) {
    case Curve::linear:
        return t;
    case Curve::easeIn:
        return easeIn.valueForProgress(t);
    case Curve::easeOut:
        return easeOut.valueForProgress(t);
    case Curve::easeInOut:
        return easeInOut.valueForProgress(t);
    }
    return t;
}

#include "TamsoMac/Components/SpringAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SpringAnimation::SpringAnimation(double response, double dampingFraction, double epsilon)
    // A response of zero or less is no spring at all: the value is at its target at once.
    : m_omega(response > 0 ? 2 * std::numbers::pi / response : 0)
    , m_damping(std::max(dampingFraction, 1e-3))
    , m_epsilon(std::abs(epsilon))
{
}

void SpringAnimation::jumpTo(double value)
{
    m_target = value;
    m_x0 = 0;
    m_v0 = 0;
}

void SpringAnimation::animateTo(double target, double now)
{
    const double current = value(now);
    const double speed = velocity(now);
    m_target = target;
    m_x0 = current - target;
    m_v0 = speed;
    m_start = now;
}

double SpringAnimation::elapsed(double now) const
{
    return std::max(0.0, now - m_start);
}

double SpringAnimation::value(double now) const
{
    return m_target + motion(m_x0, m_v0, elapsed(now)).displacement;
}

double SpringAnimation::velocity(double now) const
{
    return motion(m_x0, m_v0, elapsed(now)).velocity;
}

bool SpringAnimation::isSettled(double now) const
{
    if (m_x0 == 0 && m_v0 == 0)
        return true;
    const Motion current = motion(m_x0, m_v0, elapsed(now));
    // Both small: a zero crossing at speed is not rest.
    return std::abs(current.displacement) <= m_epsilon
        && std::abs(current.velocity) <= m_epsilon * std::max(m_omega, 1.0);
}

SpringAnimation::Motion SpringAnimation::motion(double x0, double v0, double t) const
{
    if (m_omega <= 0)
        return {};
    const double w = m_omega;
    const double z = m_damping;
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        const double decay = std::exp(-z * w * t);
        return {decay * (x0 * std::cos(wd * t) + (v0 + z * w * x0) / wd * std::sin(wd * t)),
                decay * (v0 * std::cos(wd * t) - (z * w * v0 + w * w * x0) / wd * std::sin(wd * t))};
    }
    if (z == 1)
        return {std::exp(-w * t) * (x0 + (v0 + w * x0) * t), std::exp(-w * t) * (v0 - w * (v0 + w * x0) * t)};
    const double root = std::sqrt(z * z - 1);
    const double r1 = -w * (z - root);
    const double r2 = -w * (z + root);
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    const double c1 = x0 - c2;
    return {c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t), c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t)};
}

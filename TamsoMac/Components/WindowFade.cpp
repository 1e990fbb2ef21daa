#include "TamsoMac/Components/WindowFade.h"

#include <algorithm>

#include "platform/Clock.h"

WindowFade::WindowFade(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
}

WindowFade::~WindowFade()
{
    m_frames.cancel();
    m_end.cancel();
}

void WindowFade::fadeTo(qreal opacity, std::chrono::milliseconds duration)
{
    m_frames.cancel();
    m_end.cancel();
    if (!m_window)
        return;
    m_from = m_window->windowOpacity();
    m_target = opacity;
    m_start = Clock::current().monotonic();
    m_duration = duration;
    if (duration <= std::chrono::milliseconds(0)) {
        m_window->setWindowOpacity(opacity);
        return;
    }
    m_frames = Scheduler::current().every(frameInterval, this, [this] { step(); });
    m_end = Scheduler::current().after(duration, this, [this] {
        m_frames.cancel();
        if (m_window)
            m_window->setWindowOpacity(m_target);
    });
}

void WindowFade::step()
{
    if (!m_window)
        return;
    const double elapsed = double((Clock::current().monotonic() - m_start).count());
    const double progress = std::clamp(elapsed / double(m_duration.count()), 0.0, 1.0);
    m_window->setWindowOpacity(m_from + (m_target - m_from) * progress);
}

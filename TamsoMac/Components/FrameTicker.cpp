#include "TamsoMac/Components/FrameTicker.h"

#include <QWidget>

#include "TamsoMac/Helpers/JsonCoding.h"
#include "platform/Clock.h"

FrameTicker::FrameTicker(QWidget *widget, std::chrono::milliseconds interval)
    : m_widget(widget)
    , m_interval(interval)
{
}

FrameTicker::~FrameTicker()
{
    m_task.cancel();
}

void FrameTicker::setRunning(bool running)
{
    m_running = running;
    sync();
}

void FrameTicker::setShown(bool shown)
{
    m_shown = shown;
    sync();
}

void FrameTicker::sync()
{
    const bool wanted = m_running && m_shown && m_widget;
    if (wanted == m_task.isActive())
        return;
    if (!wanted) {
        m_task.cancel();
        return;
    }
    m_task = Scheduler::current().every(m_interval, m_widget, [this] {
        if (m_tick)
            m_tick();
        else if (m_widget)
            m_widget->update();
    });
}

double FrameTicker::timelineSeconds()
{
    return JsonCoding::encodeDate(Clock::current().now());
}

double FrameTicker::monotonicSeconds()
{
    return static_cast<double>(Clock::current().monotonic().count()) / 1000.0;
}

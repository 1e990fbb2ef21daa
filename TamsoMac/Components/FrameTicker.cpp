#include "TamsoMac/Components/FrameTicker.h"

#include <QList>
#include <QObject>

#include <QWidget>
#include <map>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "platform/Clock.h"

namespace {

QList<FrameTicker *> &liveTickers()
{
    static QList<FrameTicker *> tickers;
    return tickers;
}

// One beat per interval: the tickers it drives and its task on the scheduler it was started on.
struct Beat
{
    QList<FrameTicker *> tickers;
    ScheduledTask task;
    Scheduler *scheduler = nullptr;
};

std::map<std::chrono::milliseconds, Beat> &beats()
{
    static std::map<std::chrono::milliseconds, Beat> all;
    return all;
}

// The beats belong to no widget; their tasks end when their last ticker leaves.
QObject *beatContext()
{
    static QObject *context = new QObject;
    return context;
}

} // namespace

FrameTicker::FrameTicker(QWidget *widget, std::chrono::milliseconds interval)
    : m_widget(widget)
    , m_interval(interval)
{
    liveTickers().append(this);
}

FrameTicker::~FrameTicker()
{
    liveTickers().removeOne(this);
    m_running = false;
    sync();
}

bool FrameTicker::isCoveredBySheet(const QWidget *widget)
{
    // A host covers what lies in its parent, except the sheets it holds.
    for (const QWidget *inside = widget; inside && !inside->isWindow(); inside = inside->parentWidget()) {
        const QWidget *parent = inside->parentWidget();
        for (const QObject *child : parent->children()) {
            const auto *host = qobject_cast<const SheetHost *>(child);
            if (host && host != inside && host->isVisible())
                return true;
        }
    }
    return false;
}

void FrameTicker::coversChanged()
{
    const QList<FrameTicker *> tickers = liveTickers();
    for (FrameTicker *ticker : tickers)
        ticker->sync();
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

bool FrameTicker::isTicking() const
{
    return m_ticking && beats()[m_interval].task.isActive();
}

void FrameTicker::sync()
{
    const bool wanted = m_running && m_shown && m_widget && !isCoveredBySheet(m_widget);
    Beat &beat = beats()[m_interval];
    if (!wanted) {
        if (!m_ticking)
            return;
        m_ticking = false;
        beat.tickers.removeOne(this);
        if (beat.tickers.isEmpty()) {
            beat.task.cancel();
            beat.task = ScheduledTask();
            beat.scheduler = nullptr;
        }
        return;
    }
    if (!m_ticking) {
        m_ticking = true;
        beat.tickers.append(this);
    }
    if (!beat.task.isActive() || beat.scheduler != &Scheduler::current()) {
        beat.scheduler = &Scheduler::current();
        beat.task = beat.scheduler->every(m_interval, beatContext(),
                                          [interval = m_interval] { FrameTicker::beat(interval); });
    }
}

void FrameTicker::beat(std::chrono::milliseconds interval)
{
    // A frame may stop or start other tickers; each one still on the beat ticks once.
    const QList<FrameTicker *> tickers = beats()[interval].tickers;
    for (FrameTicker *ticker : tickers) {
        if (beats()[interval].tickers.contains(ticker))
            ticker->tick();
    }
}

void FrameTicker::tick()
{
    if (m_tick)
        m_tick();
    else if (m_widget)
        m_widget->update();
}

double FrameTicker::timelineSeconds()
{
    return JsonCoding::encodeDate(Clock::current().now());
}

double FrameTicker::monotonicSeconds()
{
    return static_cast<double>(Clock::current().monotonic().count()) / 1000.0;
}

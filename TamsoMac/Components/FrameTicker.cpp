#include "TamsoMac/Components/FrameTicker.h"

#include <QList>
#include <QRegion>
#include <QWidget>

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
    m_task.cancel();
}

bool FrameTicker::isCoveredBySheet(const QWidget *widget)
{
    // A host hides what lies in its parent under its sheet's panel, except the sheets it holds.
    for (const QWidget *inside = widget; inside && !inside->isWindow(); inside = inside->parentWidget()) {
        const QWidget *parent = inside->parentWidget();
        for (const QObject *child : parent->children()) {
            const auto *host = qobject_cast<const SheetHost *>(child);
            if (!host || host == inside || !host->isVisible())
                continue;
            const QRect place(widget->mapTo(parent, QPoint(0, 0)), widget->size());
            if (QRegion(place).subtracted(host->hiddenRegion()).isEmpty())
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

void FrameTicker::sync()
{
    const bool wanted = m_running && m_shown && m_widget && !isCoveredBySheet(m_widget);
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

#include "cloud/DocumentPoller.h"

#include <algorithm>

DocumentPoller::DocumentPoller(Fetch fetch, Timing timing, QObject *parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
    , m_timing(timing)
{
}

DocumentPoller::~DocumentPoller()
{
    m_call.cancel();
    m_timer.cancel();
}

quint64 DocumentPoller::addListener(const QObject *context, Deliver callback)
{
    Q_ASSERT(context);
    auto listener = std::make_shared<Listener>();
    listener->id = m_nextId++;
    listener->context = context;
    listener->deliver = std::move(callback);
    m_listeners.push_back(listener);
    const quint64 id = listener->id;
    connect(context, &QObject::destroyed, this, [this, id] { removeListener(id); });

    if (m_last) {
        // The snapshot already in hand, on a later turn so that it never arrives inside this call.
        Scheduler::current().post(this, [this, listener] {
            if (!listener->hadFirst && m_last)
                deliver(listener, *m_last);
        });
    }
    if (!m_inFlight && !m_timer.isActive())
        poll();
    return id;
}

void DocumentPoller::removeListener(quint64 id)
{
    const auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                                 [id](const std::shared_ptr<Listener> &listener) { return listener->id == id; });
    if (it == m_listeners.end())
        return;
    (*it)->removed = true;
    (*it)->deliver = nullptr;
    m_listeners.erase(it);
    if (m_listeners.empty()) {
        m_call.cancel();
        m_timer.cancel();
        m_inFlight = false;
        deleteLater();
    }
}

bool DocumentPoller::hasListener(quint64 id) const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [id](const std::shared_ptr<Listener> &listener) { return listener->id == id; });
}

void DocumentPoller::pollNow()
{
    if (m_stopped)
        return;
    if (m_inFlight)
        m_pollAgain = true;
    else
        poll();
}

void DocumentPoller::poll()
{
    if (m_stopped || m_inFlight || m_listeners.empty())
        return;
    m_timer.cancel();
    m_inFlight = true;
    m_pollAgain = false;
    m_call = m_fetch(this, [this](const Result &result) { finish(result); });
}

void DocumentPoller::scheduleNext(std::chrono::milliseconds delay)
{
    m_timer.cancel();
    m_timer = Scheduler::current().after(delay, this, [this] { poll(); });
}

void DocumentPoller::deliver(const std::shared_ptr<Listener> &listener, const Result &result)
{
    if (listener->removed || !listener->context || !listener->deliver)
        return;
    listener->hadFirst = true;
    // A copy: the callback may remove this very listener.
    const Deliver callback = listener->deliver;
    callback(result);
}

void DocumentPoller::finish(const Result &result)
{
    m_inFlight = false;
    const QPointer<DocumentPoller> self(this);
    const std::vector<std::shared_ptr<Listener>> listeners = m_listeners;

    if (result.ok()) {
        m_failures = 0;
        const bool changed = !m_last || !(*m_last == result.value());
        m_last = result.value();
        for (const auto &listener : listeners) {
            if (!self)
                return;
            if (changed || !listener->hadFirst)
                deliver(listener, result);
        }
        if (!self || m_listeners.empty())
            return;
        if (m_pollAgain)
            poll();
        else
            scheduleNext(m_timing.interval);
        return;
    }

    if (result.error().isTransient()) {
        ++m_failures;
        auto delay = m_timing.firstRetry;
        for (int i = 1; i < m_failures && delay < m_timing.maxRetry; ++i)
            delay *= 2;
        scheduleNext(std::min(delay, m_timing.maxRetry));
        return;
    }

    m_stopped = true;
    m_timer.cancel();
    for (const auto &listener : listeners) {
        if (!self)
            return;
        deliver(listener, result);
    }
}

#include "platform/Scheduler.h"

#include <QTimer>

#include <utility>

namespace {
Scheduler *g_scheduler = nullptr;
}

ScheduledTask::ScheduledTask(std::shared_ptr<ScheduledTaskState> state)
    : m_state(std::move(state))
{
}

void ScheduledTask::cancel()
{
    if (m_state)
        m_state->cancel();
}

bool ScheduledTask::isActive() const
{
    return m_state && m_state->isActive();
}

ScheduledTask Scheduler::post(const QObject *context, Callback callback)
{
    return schedule(std::chrono::milliseconds(0), false, context, std::move(callback));
}

ScheduledTask Scheduler::after(std::chrono::milliseconds delay, const QObject *context, Callback callback)
{
    return schedule(std::max(delay, std::chrono::milliseconds(0)), false, context, std::move(callback));
}

ScheduledTask Scheduler::every(std::chrono::milliseconds interval, const QObject *context, Callback callback)
{
    return schedule(std::max(interval, std::chrono::milliseconds(1)), true, context, std::move(callback));
}

ScheduledTask Scheduler::schedule(std::chrono::milliseconds delay, bool repeating, const QObject *context,
                                  Callback callback)
{
    auto state = std::make_shared<ScheduledTaskState>(delay, repeating, context, std::move(callback));
    start(state);
    return ScheduledTask(state);
}

Scheduler &Scheduler::current()
{
    static QtScheduler qt;
    return g_scheduler ? *g_scheduler : qt;
}

void Scheduler::setCurrent(Scheduler *scheduler)
{
    g_scheduler = scheduler;
}

ScheduledTaskState::ScheduledTaskState(std::chrono::milliseconds delay, bool repeating, const QObject *context,
                                       Scheduler::Callback callback)
    : m_delay(delay)
    , m_repeating(repeating)
    , m_hadContext(context != nullptr)
    , m_context(context)
    , m_callback(std::move(callback))
{
}

bool ScheduledTaskState::isActive() const
{
    return !m_finished && (!m_hadContext || m_context);
}

void ScheduledTaskState::fire()
{
    if (!isActive()) {
        finish();
        return;
    }
    if (!m_repeating)
        m_finished = true;
    // The callback may cancel this very task or drop the last handle; keep it alive for the call.
    const Scheduler::Callback callback = m_callback;
    callback();
    if (m_finished)
        finish();
}

void ScheduledTaskState::cancel()
{
    m_finished = true;
    finish();
}

void ScheduledTaskState::setOnFinished(std::function<void()> onFinished)
{
    m_onFinished = std::move(onFinished);
}

void ScheduledTaskState::finish()
{
    m_finished = true;
    m_callback = nullptr;
    if (auto onFinished = std::exchange(m_onFinished, nullptr))
        onFinished();
}

QtScheduler::QtScheduler(std::chrono::milliseconds longestStep)
    : m_longestStep(std::max(longestStep, std::chrono::milliseconds(1)))
{
}

void QtScheduler::start(const std::shared_ptr<ScheduledTaskState> &task)
{
    const std::chrono::milliseconds longestStep = m_longestStep;
    auto *timer = new QTimer;
    if (task->delay() < std::chrono::seconds(2))
        timer->setTimerType(Qt::PreciseTimer);
    // The timer holds the task until it finishes; the task deletes its timer when it finishes.
    task->setOnFinished([timer] {
        timer->stop();
        timer->deleteLater();
    });
    if (task->delay() <= longestStep) {
        timer->setSingleShot(!task->isRepeating());
        timer->setInterval(task->delay());
        QObject::connect(timer, &QTimer::timeout, timer, [task] { task->fire(); });
        timer->start();
        return;
    }
    timer->setSingleShot(true);
    auto remaining = std::make_shared<std::chrono::milliseconds>(task->delay());
    const auto armNextStep = [timer, remaining, longestStep] {
        const auto step = std::min(*remaining, longestStep);
        *remaining -= step;
        timer->start(step);
    };
    QObject::connect(timer, &QTimer::timeout, timer, [task, remaining, armNextStep] {
        if (remaining->count() > 0) {
            armNextStep();
            return;
        }
        task->fire();
        if (task->isRepeating() && task->isActive()) {
            *remaining = task->delay();
            armNextStep();
        }
    });
    armNextStep();
}

#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class ScheduledTaskState;

// A handle on something scheduled. Copies share the task; dropping every handle does not cancel it.
class ScheduledTask
{
public:
    ScheduledTask() = default;
    explicit ScheduledTask(std::shared_ptr<ScheduledTaskState> state);

    void cancel();
    // True until a one-shot task has run, or the task was cancelled, or its context was destroyed.
    bool isActive() const;

private:
    std::shared_ptr<ScheduledTaskState> m_state;
};

// Every timer and delay of the system goes through here, so tests can run a 7-day rule instantly.
// Each callback is tied to a context object: once the context is destroyed the callback never runs.
class Scheduler
{
public:
    using Callback = std::function<void()>;

    virtual ~Scheduler() = default;

    // Runs on a later turn of the event loop.
    ScheduledTask post(const QObject *context, Callback callback);
    ScheduledTask after(std::chrono::milliseconds delay, const QObject *context, Callback callback);
    // Repeats every interval (at least 1 ms) until cancelled.
    ScheduledTask every(std::chrono::milliseconds interval, const QObject *context, Callback callback);

    static Scheduler &current();
    // Installs a replacement (tests); nullptr restores the Qt-timer scheduler. Not owned.
    static void setCurrent(Scheduler *scheduler);

protected:
    virtual void start(const std::shared_ptr<ScheduledTaskState> &task) = 0;

private:
    ScheduledTask schedule(std::chrono::milliseconds delay, bool repeating, const QObject *context,
                           Callback callback);
};

// Shared between a handle and the scheduler that runs it. Schedulers call fire(); it runs the
// callback only while the task is active and its context alive.
class ScheduledTaskState
{
public:
    ScheduledTaskState(std::chrono::milliseconds delay, bool repeating, const QObject *context,
                       Scheduler::Callback callback);

    std::chrono::milliseconds delay() const { return m_delay; }
    bool isRepeating() const { return m_repeating; }
    bool isActive() const;

    void fire();
    void cancel();
    // The scheduler's own clean-up, run once when the task becomes inactive.
    void setOnFinished(std::function<void()> onFinished);

private:
    void finish();

    std::chrono::milliseconds m_delay;
    bool m_repeating;
    bool m_hadContext;
    QPointer<const QObject> m_context;
    Scheduler::Callback m_callback;
    std::function<void()> m_onFinished;
    bool m_finished = false;
};

class QtScheduler final : public Scheduler
{
public:
    // A QTimer keeps its interval in an int of milliseconds (about 24.8 days); a longer delay is
    // waited out in steps of at most longestStep.
    explicit QtScheduler(std::chrono::milliseconds longestStep = std::chrono::hours(24));

protected:
    void start(const std::shared_ptr<ScheduledTaskState> &task) override;

private:
    std::chrono::milliseconds m_longestStep;
};

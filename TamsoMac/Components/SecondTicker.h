#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

#include "platform/Scheduler.h"

class QWidget;

// Runs a callback once a second while a widget is on screen, and once more each time it comes back:
// for what shows a countdown, worked out afresh from its end date at every tick, so two countdowns of
// the same session agree whenever both are seen. Owned by the widget it watches.
class SecondTicker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecondTicker)

public:
    static constexpr std::chrono::milliseconds interval {1000};

    SecondTicker(QWidget *widget, std::function<void()> tick);
    ~SecondTicker() override;

    bool isTicking() const { return m_task.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();

    QPointer<QWidget> m_widget;
    std::function<void()> m_tick;
    ScheduledTask m_task;
};

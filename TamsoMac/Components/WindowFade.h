#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>

#include "platform/Scheduler.h"

// Fades a top-level window's opacity on the scheduler. The opacity is a function of the time since the
// fade began (on the monotonic clock) and lands on its end value at the end, however long a frame
// takes to paint.
class WindowFade final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowFade)

public:
    // How often a fade sets the window's opacity.
    static constexpr std::chrono::milliseconds frameInterval {16};

    explicit WindowFade(QWidget *window, QObject *parent = nullptr);
    ~WindowFade() override;

    // From the window's opacity now to `opacity`; at once for a duration of 0.
    void fadeTo(qreal opacity, std::chrono::milliseconds duration);

private:
    void step();

    QPointer<QWidget> m_window;
    ScheduledTask m_frames;
    ScheduledTask m_end;
    qreal m_from = 0;
    qreal m_target = 0;
    std::chrono::milliseconds m_start {0};
    std::chrono::milliseconds m_duration {0};
};

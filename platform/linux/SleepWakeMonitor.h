#pragma once

#include <QObject>

#include <chrono>
#include <optional>

#include "platform/Scheduler.h"

#include <xcb/xcb.h>

class XcbConnection;

// When the screens go dark and when the machine wakes. Screens: the X server's screen saver turning on
// (which is also when DPMS usually powers them down), the desktop's screen saver over the session bus,
// and logind announcing a suspend. Wake: logind's resume where the system bus has logind; everywhere, a
// wall clock that jumped ahead of the monotonic clock (which stands still while suspended) between two
// checks.
class SleepWakeMonitor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SleepWakeMonitor)

public:
    // Checks the clocks this often; a jump of more than clockJumpThreshold counts as a wake.
    static constexpr std::chrono::milliseconds checkInterval {5000};
    static constexpr std::chrono::milliseconds clockJumpThreshold {10000};

    // connection may be null (no display): then only the buses and the clocks are watched.
    explicit SleepWakeMonitor(XcbConnection *connection, QObject *parent = nullptr);
    ~SleepWakeMonitor() override;

signals:
    void screensDidSleep();
    void screensDidWake();
    void didWake();

private:
    void handleEvent(const xcb_generic_event_t *event);
    void setScreensAsleep(bool asleep);
    void checkClocks();
    void resetClockBaseline();
    void reportWake();

    XcbConnection *m_connection;
    std::optional<uint8_t> m_screenSaverEvent;
    bool m_screensAsleep = false;
    std::chrono::milliseconds m_clockOffset {0};
    std::optional<std::chrono::milliseconds> m_lastWake;
    ScheduledTask m_clockCheck;
};

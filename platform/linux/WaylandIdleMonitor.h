#pragma once

#include <chrono>

#include "platform/InputMonitor.h"
#include "platform/linux/DesktopSession.h"

struct ext_idle_notification_v1;
struct org_kde_kwin_idle_timeout;
class WaylandConnection;

// Idle time from the compositor's idle notifications (ext-idle-notify, or KDE's idle protocol where
// that is all there is). The compositor says only when the seat has been left alone for a set time
// and when input resumed, so the idle time is counted from that moment: it reads 0 for the first
// second of idleness, then the full time since the last input.
class WaylandIdleMonitor final : public InputMonitor
{
public:
    WaylandIdleMonitor(WaylandConnection *connection, DesktopSession::Idle protocol);
    ~WaylandIdleMonitor() override;
    WaylandIdleMonitor(const WaylandIdleMonitor &) = delete;
    WaylandIdleMonitor &operator=(const WaylandIdleMonitor &) = delete;

    bool isAvailable() const { return m_extNotification || m_kdeTimeout; }
    double secondsSinceLastInput() const override;

    static constexpr std::chrono::milliseconds Threshold {1000};

private:
    static void handleIdle(void *data);
    static void handleResumed(void *data);

    WaylandConnection *m_connection;
    ext_idle_notification_v1 *m_extNotification = nullptr;
    org_kde_kwin_idle_timeout *m_kdeTimeout = nullptr;
    bool m_idle = false;
    std::chrono::milliseconds m_idleSince {0};
};

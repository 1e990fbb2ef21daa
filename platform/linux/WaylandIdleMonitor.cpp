#include "platform/linux/WaylandIdleMonitor.h"

#include <ext-idle-notify-v1-client-protocol.h>
#include <idle-client-protocol.h>
#include <wayland-client.h>

#include "platform/Clock.h"
#include "platform/linux/WaylandConnection.h"

WaylandIdleMonitor::WaylandIdleMonitor(WaylandConnection *connection, DesktopSession::Idle protocol)
    : m_connection(connection)
{
    wl_seat *seat = connection->seat();
    if (!seat)
        return;
    const auto threshold = quint32(Threshold.count());
    if (protocol == DesktopSession::Idle::ExtIdleNotifier) {
        auto *notifier = static_cast<ext_idle_notifier_v1 *>(connection->bind(&ext_idle_notifier_v1_interface, 1));
        if (!notifier)
            return;
        m_extNotification = ext_idle_notifier_v1_get_idle_notification(notifier, threshold, seat);
        ext_idle_notifier_v1_destroy(notifier);
        static const ext_idle_notification_v1_listener listener = {
            .idled = [](void *data, ext_idle_notification_v1 *) { handleIdle(data); },
            .resumed = [](void *data, ext_idle_notification_v1 *) { handleResumed(data); },
        };
        ext_idle_notification_v1_add_listener(m_extNotification, &listener, this);
    } else if (protocol == DesktopSession::Idle::KdeIdle) {
        auto *idle = static_cast<org_kde_kwin_idle *>(connection->bind(&org_kde_kwin_idle_interface, 1));
        if (!idle)
            return;
        m_kdeTimeout = org_kde_kwin_idle_get_idle_timeout(idle, seat, threshold);
        org_kde_kwin_idle_destroy(idle);
        static const org_kde_kwin_idle_timeout_listener listener = {
            .idle = [](void *data, org_kde_kwin_idle_timeout *) { handleIdle(data); },
            .resumed = [](void *data, org_kde_kwin_idle_timeout *) { handleResumed(data); },
        };
        org_kde_kwin_idle_timeout_add_listener(m_kdeTimeout, &listener, this);
    }
    connection->flush();
}

WaylandIdleMonitor::~WaylandIdleMonitor()
{
    if (m_extNotification)
        ext_idle_notification_v1_destroy(m_extNotification);
    if (m_kdeTimeout)
        org_kde_kwin_idle_timeout_release(m_kdeTimeout);
    m_connection->flush();
}

double WaylandIdleMonitor::secondsSinceLastInput() const
{
    // The latest word of the compositor, even when the caller's event loop has not run since.
    m_connection->pump();
    if (!m_idle)
        return 0.0;
    const std::chrono::milliseconds idle = Clock::current().monotonic() - m_idleSince + Threshold;
    return std::chrono::duration<double>(idle).count();
}

void WaylandIdleMonitor::handleIdle(void *data)
{
    auto *self = static_cast<WaylandIdleMonitor *>(data);
    self->m_idle = true;
    self->m_idleSince = Clock::current().monotonic();
}

void WaylandIdleMonitor::handleResumed(void *data)
{
    static_cast<WaylandIdleMonitor *>(data)->m_idle = false;
}

#include "platform/linux/SleepWakeMonitor.h"

#include <QDBusConnection>

#include <xcb/screensaver.h>

#include "platform/Clock.h"
#include "platform/linux/LogindManagerProxy.h"
#include "platform/linux/ScreenSaverProxy.h"
#include "platform/linux/XcbConnection.h"

SleepWakeMonitor::SleepWakeMonitor(XcbConnection *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    if (m_connection)
        m_screenSaverEvent = m_connection->extensionFirstEvent(&xcb_screensaver_id);
    if (m_screenSaverEvent) {
        connect(m_connection, &XcbConnection::eventReceived, this, &SleepWakeMonitor::handleEvent);
        xcb_screensaver_select_input(m_connection->connection(), m_connection->root(),
                                     XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
        m_connection->flush();
    }

    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        const auto watch = [&](const QString &service, const QString &path, const char *interface) {
            auto *proxy = new ScreenSaverProxy(service, path, interface, session, this);
            connect(proxy, &ScreenSaverProxy::ActiveChanged, this, [this](bool active) { setScreensAsleep(active); });
        };
        watch(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
              "org.freedesktop.ScreenSaver");
        watch(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
              "org.gnome.ScreenSaver");
    }

    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        auto *logind = new LogindManagerProxy(system, this);
        connect(logind, &LogindManagerProxy::PrepareForSleep, this, [this](bool start) {
            if (start) {
                setScreensAsleep(true);
                return;
            }
            // The clocks have jumped by the time slept; that jump is this wake, not another one.
            resetClockBaseline();
            reportWake();
        });
    }

    resetClockBaseline();
    m_clockCheck = Scheduler::current().every(checkInterval, this, [this] { checkClocks(); });
}

SleepWakeMonitor::~SleepWakeMonitor()
{
    m_clockCheck.cancel();
}

void SleepWakeMonitor::handleEvent(const xcb_generic_event_t *event)
{
    if (!m_screenSaverEvent || (event->response_type & 0x7f) != *m_screenSaverEvent + XCB_SCREENSAVER_NOTIFY)
        return;
    const auto *notify = reinterpret_cast<const xcb_screensaver_notify_event_t *>(event);
    if (notify->state == XCB_SCREENSAVER_STATE_ON)
        setScreensAsleep(true);
    else if (notify->state == XCB_SCREENSAVER_STATE_OFF)
        setScreensAsleep(false);
}

void SleepWakeMonitor::setScreensAsleep(bool asleep)
{
    if (asleep == m_screensAsleep)
        return;
    m_screensAsleep = asleep;
    if (asleep)
        emit screensDidSleep();
    else
        emit screensDidWake();
}

void SleepWakeMonitor::resetClockBaseline()
{
    const Clock &clock = Clock::current();
    m_clockOffset = std::chrono::milliseconds(clock.now().toMSecsSinceEpoch()) - clock.monotonic();
}

void SleepWakeMonitor::checkClocks()
{
    const std::chrono::milliseconds before = m_clockOffset;
    resetClockBaseline();
    // Setting the clock back, or small corrections, are no wake.
    if (m_clockOffset - before > clockJumpThreshold)
        reportWake();
}

void SleepWakeMonitor::reportWake()
{
    // logind's resume and the clock check can both see one wake, in either order.
    const std::chrono::milliseconds now = Clock::current().monotonic();
    if (m_lastWake && now - *m_lastWake < clockJumpThreshold)
        return;
    m_lastWake = now;
    setScreensAsleep(false);
    emit didWake();
}

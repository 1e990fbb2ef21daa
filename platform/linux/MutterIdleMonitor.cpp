#include "platform/linux/MutterIdleMonitor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include "platform/Clock.h"

namespace {

const QString Service = QStringLiteral("org.gnome.Mutter.IdleMonitor");

} // namespace

MutterIdleMonitor::MutterIdleMonitor(const QDBusConnection &bus)
    : m_bus(bus)
{
}

bool MutterIdleMonitor::isAvailable() const
{
    const QDBusConnectionInterface *bus = m_bus.interface();
    return bus && bus->isServiceRegistered(Service).value();
}

double MutterIdleMonitor::secondsSinceLastInput() const
{
    const std::chrono::milliseconds now = Clock::current().monotonic();
    if (m_failedAt && now - *m_failedAt < RetryAfter)
        return 0;
    const QDBusMessage call
        = QDBusMessage::createMethodCall(Service, QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                                         QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"));
    const QDBusReply<qulonglong> reply = m_bus.call(call, QDBus::Block, CallTimeoutMs);
    if (!reply.isValid()) {
        m_failedAt = now;
        return 0;
    }
    m_failedAt.reset();
    return double(reply.value()) / 1000.0;
}

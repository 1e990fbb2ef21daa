#include "platform/linux/WaylandConnection.h"

#include <QSocketNotifier>

#include <algorithm>

#include <wayland-client.h>

#include "platform/Log.h"

WaylandConnection::WaylandConnection(const QByteArray &displayName, QObject *parent)
    : QObject(parent)
{
    m_display = wl_display_connect(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!m_display)
        return;
    static const wl_registry_listener listener = {
        .global = &WaylandConnection::handleGlobal,
        .global_remove = &WaylandConnection::handleGlobalRemove,
    };
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
    if (wl_display_roundtrip(m_display) < 0) {
        checkError();
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(m_display), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { pump(); });
}

WaylandConnection::~WaylandConnection()
{
    m_notifier.reset();
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

bool WaylandConnection::isConnected() const
{
    return m_display && wl_display_get_error(m_display) == 0;
}

QStringList WaylandConnection::interfaces() const
{
    QStringList names;
    for (const Global &global : m_globals)
        names << global.interface;
    return names;
}

void *WaylandConnection::bind(const wl_interface *interface, quint32 maxVersion) const
{
    if (!isConnected())
        return nullptr;
    const QString name = QString::fromLatin1(interface->name);
    for (const Global &global : m_globals) {
        if (global.interface == name) {
            const quint32 version = std::min({maxVersion, global.version, quint32(interface->version)});
            return wl_registry_bind(m_registry, global.name, interface, version);
        }
    }
    return nullptr;
}

wl_seat *WaylandConnection::seat()
{
    if (!m_seat)
        m_seat = static_cast<wl_seat *>(bind(&wl_seat_interface, 1));
    return m_seat;
}

void WaylandConnection::flush() const
{
    if (!isConnected())
        return;
    wl_display_flush(m_display);
    checkError();
}

void WaylandConnection::pump() const
{
    if (!isConnected())
        return;
    while (wl_display_prepare_read(m_display) != 0)
        wl_display_dispatch_pending(m_display);
    wl_display_flush(m_display);
    // The socket is non-blocking: with nothing to read this returns at once.
    if (wl_display_read_events(m_display) == 0)
        wl_display_dispatch_pending(m_display);
    checkError();
}

bool WaylandConnection::roundtrip() const
{
    if (!isConnected())
        return false;
    const bool ok = wl_display_roundtrip(m_display) >= 0;
    checkError();
    return ok;
}

void WaylandConnection::checkError() const
{
    if (!m_display || m_reportedError)
        return;
    const int error = wl_display_get_error(m_display);
    if (error == 0)
        return;
    m_reportedError = true;
    if (m_notifier)
        m_notifier->setEnabled(false);
    Log::system(QStringLiteral("TamsoMac: lost the connection to the Wayland compositor (error %1)").arg(error));
}

void WaylandConnection::handleGlobal(void *data, wl_registry *, quint32 name, const char *interface, quint32 version)
{
    auto *self = static_cast<WaylandConnection *>(data);
    self->m_globals.append({name, QString::fromLatin1(interface), version});
}

void WaylandConnection::handleGlobalRemove(void *data, wl_registry *, quint32 name)
{
    auto *self = static_cast<WaylandConnection *>(data);
    self->m_globals.removeIf([name](const Global &global) { return global.name == name; });
}

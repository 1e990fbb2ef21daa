#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

struct wl_display;
struct wl_interface;
struct wl_registry;
struct wl_seat;
class QSocketNotifier;

// One client connection to the Wayland compositor, read on the main thread from the event loop: the
// globals it offers, binding them, and the default seat. Requests go out on flush(); events are read
// whenever the socket has some and on pump(), so a query can see the compositor's latest word.
class WaylandConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WaylandConnection)

public:
    struct Global
    {
        quint32 name = 0;
        QString interface;
        quint32 version = 0;
    };

    // displayName: the socket to connect to; empty means the session's (WAYLAND_DISPLAY).
    explicit WaylandConnection(const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~WaylandConnection() override;

    bool isConnected() const;
    wl_display *display() const { return m_display; }
    const QList<Global> &globals() const { return m_globals; }
    QStringList interfaces() const;

    // Binds the global that offers the interface, at most at maxVersion; null when none is offered.
    void *bind(const wl_interface *interface, quint32 maxVersion) const;
    // The first seat, bound on first use; null without one.
    wl_seat *seat();

    void flush() const;
    // Reads and handles the events waiting on the socket, without blocking.
    void pump() const;
    // Sends every request and waits until the compositor has handled them and answered.
    bool roundtrip() const;

private:
    static void handleGlobal(void *data, wl_registry *registry, quint32 name, const char *interface, quint32 version);
    static void handleGlobalRemove(void *data, wl_registry *registry, quint32 name);
    void checkError() const;

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    QList<Global> m_globals;
    std::unique_ptr<QSocketNotifier> m_notifier;
    mutable bool m_reportedError = false;
};

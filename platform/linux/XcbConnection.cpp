#include "platform/linux/XcbConnection.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/Log.h"
#include "platform/SharedInstances.h"

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

bool g_loggedNoDisplay = false;

} // namespace

XcbConnection::XcbConnection()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        if (!g_loggedNoDisplay) {
            g_loggedNoDisplay = true;
            Log::system(QStringLiteral("TamsoMac: No X11 display to connect to; app tracking is off"));
        }
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem && i < screenNumber; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_screen = it.data;
    m_screenNumber = screenNumber;

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { dispatchEvents(); });
    // A reply read may pull events off the socket into xcb's queue, and the socket does not become
    // readable again for them; the queue is looked at on every turn of the event loop.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { dispatchEvents(QueuedOnly); });
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { dispatchEvents(QueuedOnly); });
    }
}

XcbConnection::~XcbConnection()
{
    for (xcb_generic_event_t *event : m_held)
        std::free(event);
    if (m_connection)
        xcb_disconnect(m_connection);
}

XcbConnection *XcbConnection::shared()
{
    return SharedInstances::get<XcbConnection>();
}

xcb_window_t XcbConnection::root() const
{
    return m_screen ? m_screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t XcbConnection::atom(const char *name)
{
    if (!m_connection)
        return XCB_ATOM_NONE;
    const QByteArray key(name);
    if (const auto it = m_atoms.constFind(key); it != m_atoms.cend())
        return *it;
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(m_connection, 0, uint16_t(key.size()), key.constData());
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    m_atoms.insert(key, reply->atom);
    return reply->atom;
}

void XcbConnection::selectEvents(xcb_window_t window, uint32_t mask)
{
    if (!m_connection || window == XCB_WINDOW_NONE)
        return;
    QList<uint32_t> &masks = m_eventMasks[window];
    masks.append(mask);
    uint32_t combined = 0;
    for (uint32_t m : std::as_const(masks))
        combined |= m;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &combined);
    xcb_flush(m_connection);
}

void XcbConnection::deselectEvents(xcb_window_t window, uint32_t mask)
{
    if (!m_connection)
        return;
    const auto it = m_eventMasks.find(window);
    if (it == m_eventMasks.end() || !it->removeOne(mask))
        return;
    uint32_t combined = 0;
    for (uint32_t m : std::as_const(*it))
        combined |= m;
    if (it->isEmpty())
        m_eventMasks.erase(it);
    // The window may be gone already; the error that causes is harmless and discarded.
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &combined);
    xcb_flush(m_connection);
}

std::optional<XcbConnection::Property> XcbConnection::property(xcb_window_t window, xcb_atom_t property,
                                                               xcb_atom_t type, uint32_t maxBytes)
{
    if (!m_connection || window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(m_connection, 0, window, property, type, 0, (maxBytes + 3) / 4);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    Property result;
    result.type = reply->type;
    result.format = reply->format;
    const int length = xcb_get_property_value_length(reply.get());
    if (length > 0)
        result.data = QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
    return result;
}

QList<uint32_t> XcbConnection::property32(xcb_window_t window, xcb_atom_t atom, xcb_atom_t type)
{
    const std::optional<Property> value = property(window, atom, type);
    QList<uint32_t> items;
    if (!value || value->format != 32)
        return items;
    const qsizetype count = value->data.size() / qsizetype(sizeof(uint32_t));
    items.resize(count);
    std::memcpy(items.data(), value->data.constData(), size_t(count) * sizeof(uint32_t));
    return items;
}

std::optional<uint8_t> XcbConnection::extensionFirstEvent(xcb_extension_t *extension)
{
    if (!m_connection)
        return std::nullopt;
    const xcb_query_extension_reply_t *reply = xcb_get_extension_data(m_connection, extension);
    if (!reply || !reply->present)
        return std::nullopt;
    return reply->first_event;
}

bool XcbConnection::hasExtension(xcb_extension_t *extension)
{
    return extensionFirstEvent(extension).has_value();
}

void XcbConnection::flush()
{
    if (m_connection)
        xcb_flush(m_connection);
}

void XcbConnection::dispatchEvents(Source source)
{
    if (!m_connection || m_dispatching)
        return;
    m_dispatching = true;
    // Read while someone waited for another event; handed out first, in the order they came.
    while (!m_held.empty() && m_connection) {
        const XcbReply<xcb_generic_event_t> event(m_held.front());
        m_held.pop_front();
        emit eventReceived(event.get());
    }
    while (m_connection) {
        XcbReply<xcb_generic_event_t> event(source == QueuedOnly ? xcb_poll_for_queued_event(m_connection)
                                                                 : xcb_poll_for_event(m_connection));
        if (!event)
            break;
        // Errors of requests whose replies nobody waits for (a window that vanished between two
        // requests) arrive here; they carry no news.
        if (event->response_type == 0)
            continue;
        emit eventReceived(event.get());
    }
    m_dispatching = false;
    if (m_connection && xcb_connection_has_error(m_connection))
        handleConnectionError();
}

bool XcbConnection::waitForEvent(const std::function<bool(const xcb_generic_event_t *)> &wanted,
                                 std::chrono::milliseconds timeout)
{
    if (!m_connection)
        return false;
    const QDeadlineTimer deadline(timeout);
    xcb_flush(m_connection);
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // Errors carry no news (see dispatchEvents).
            if (event->response_type == 0) {
                std::free(event);
                continue;
            }
            m_held.push_back(event);
            if (wanted(event)) {
                scheduleHeldDispatch();
                return true;
            }
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0 || xcb_connection_has_error(m_connection))
            break;
        pollfd socket {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&socket, 1, int(left));
    }
    scheduleHeldDispatch();
    return false;
}

void XcbConnection::scheduleHeldDispatch()
{
    // The socket may have nothing new to wake the event loop for them.
    if (!m_held.empty())
        QMetaObject::invokeMethod(
            this, [this] { dispatchEvents(QueuedOnly); }, Qt::QueuedConnection);
}

void XcbConnection::handleConnectionError()
{
    Log::system(QStringLiteral("TamsoMac: Lost the connection to the X11 display; app tracking is off"));
    // Reached from the notifier's own signal: it goes once that has returned.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_screen = nullptr;
    m_atoms.clear();
    m_eventMasks.clear();
}

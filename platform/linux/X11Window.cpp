#include "platform/linux/X11Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/res.h>

#include "platform/linux/XcbConnection.h"

X11Window::X11Window(XcbConnection *connection, xcb_window_t window)
    : m_connection(connection)
    , m_window(window)
{
}

pid_t X11Window::pid() const
{
    if (!m_connection->isConnected() || m_window == XCB_WINDOW_NONE)
        return 0;
    xcb_connection_t *c = m_connection->connection();
    if (m_connection->hasExtension(&xcb_res_id)) {
        xcb_res_client_id_spec_t wanted {m_window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        const auto cookie = xcb_res_query_client_ids(c, 1, &wanted);
        // The server answers for the client slot the id comes from, whether or not the window still
        // exists, and gives a freed slot to the next client that connects: only a window still there
        // once the answer came (asked right after, in the same round trip) is sure to be that client's.
        const auto stillThere = xcb_get_window_attributes(c, m_window);
        std::unique_ptr<xcb_res_query_client_ids_reply_t, decltype(&std::free)> reply(
            xcb_res_query_client_ids_reply(c, cookie, nullptr), &std::free);
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, stillThere, nullptr), &std::free);
        if (!attributes)
            return 0;
        if (reply) {
            for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
                 xcb_res_client_id_value_next(&it)) {
                if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
                    && xcb_res_client_id_value_value_length(it.data) >= 1) {
                    const uint32_t pid = *xcb_res_client_id_value_value(it.data);
                    if (pid > 0)
                        return pid_t(pid);
                }
            }
        }
    }
    const QList<uint32_t> pid
        = m_connection->property32(m_window, m_connection->atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    return pid.isEmpty() ? 0 : pid_t(pid.first());
}

bool X11Window::exists() const
{
    if (!m_connection->isConnected() || m_window == XCB_WINDOW_NONE)
        return false;
    xcb_connection_t *c = m_connection->connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_window), nullptr), &std::free);
    return reply != nullptr;
}

QByteArray X11Window::wmClass() const
{
    const auto value = m_connection->property(m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 4096);
    return value ? value->data : QByteArray();
}

QString X11Window::instanceName() const
{
    const QByteArray data = wmClass();
    return QString::fromLatin1(data.left(data.indexOf('\0')));
}

QString X11Window::className() const
{
    const QByteArray data = wmClass();
    const qsizetype first = data.indexOf('\0');
    if (first < 0)
        return {};
    const QByteArray rest = data.mid(first + 1);
    const qsizetype end = rest.indexOf('\0');
    return QString::fromLatin1(end < 0 ? rest : rest.left(end));
}

QString X11Window::gtkApplicationId() const
{
    const auto value = m_connection->property(m_window, m_connection->atom("_GTK_APPLICATION_ID"), XCB_ATOM_ANY, 4096);
    if (!value)
        return {};
    QByteArray data = value->data;
    if (const qsizetype nul = data.indexOf('\0'); nul >= 0)
        data.truncate(nul);
    return QString::fromUtf8(data);
}

QString X11Window::title() const
{
    const xcb_atom_t utf8 = m_connection->atom("UTF8_STRING");
    if (const auto name = m_connection->property(m_window, m_connection->atom("_NET_WM_NAME"), utf8);
        name && name->type == utf8)
        return QString::fromUtf8(name->data);
    if (const auto legacy = m_connection->property(m_window, XCB_ATOM_WM_NAME))
        return decodeText(m_connection, legacy->type, legacy->data);
    return {};
}

QString X11Window::decodeText(XcbConnection *connection, xcb_atom_t type, const QByteArray &data)
{
    QByteArray text = data;
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text.truncate(nul);
    if (type == connection->atom("UTF8_STRING"))
        return QString::fromUtf8(text);
    if (type != connection->atom("COMPOUND_TEXT"))
        return QString::fromLatin1(text);
    // Compound text switches character sets with escape sequences. What clients write today is Latin-1,
    // with UTF-8 stretches between ESC % G and ESC % @; other sets are skipped.
    QString out;
    bool utf8Mode = false;
    bool knownSet = true;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == '\x1b') {
            if (text.mid(i, 3) == "\x1b%G") {
                utf8Mode = true;
                i += 3;
                continue;
            }
            if (text.mid(i, 3) == "\x1b%@") {
                utf8Mode = false;
                i += 3;
                continue;
            }
            // ESC, intermediate bytes 0x20-0x2f, then a final byte: Latin-1 halves are "( B" and "- A".
            qsizetype end = i + 1;
            while (end < text.size() && uchar(text.at(end)) >= 0x20 && uchar(text.at(end)) <= 0x2f)
                ++end;
            const QByteArray sequence = text.mid(i, end - i + 1);
            knownSet = sequence == "\x1b(B" || sequence == "\x1b-A";
            i = end + 1;
            continue;
        }
        qsizetype end = text.indexOf('\x1b', i);
        if (end < 0)
            end = text.size();
        const QByteArray run = text.mid(i, end - i);
        if (utf8Mode)
            out += QString::fromUtf8(run);
        else if (knownSet)
            out += QString::fromLatin1(run);
        i = end;
    }
    return out;
}

QImage X11Window::icon(int maxSize) const
{
    // Icons are big; a few of them fit in 4 MiB.
    const auto value
        = m_connection->property(m_window, m_connection->atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 4 * 1024 * 1024);
    if (!value || value->format != 32)
        return {};
    const qsizetype count = value->data.size() / 4;
    const auto *items = reinterpret_cast<const uint32_t *>(value->data.constData());
    // The largest icon that fits, else the smallest one there is (scaled down below).
    qsizetype fitting = -1;
    uint32_t fittingSize = 0;
    qsizetype smallest = -1;
    uint32_t smallestSize = 0;
    for (qsizetype i = 0; i + 2 <= count;) {
        const uint32_t width = items[i];
        const uint32_t height = items[i + 1];
        const qsizetype pixels = qsizetype(width) * qsizetype(height);
        if (width == 0 || height == 0 || width > 4096 || height > 4096 || i + 2 + pixels > count)
            break;
        const uint32_t size = std::max(width, height);
        if (size <= uint32_t(maxSize) && size > fittingSize) {
            fitting = i;
            fittingSize = size;
        }
        if (smallest < 0 || size < smallestSize) {
            smallest = i;
            smallestSize = size;
        }
        i += 2 + pixels;
    }
    const qsizetype best = fitting >= 0 ? fitting : smallest;
    if (best < 0)
        return {};
    const int width = int(items[best]);
    const int height = int(items[best + 1]);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), items + best + 2 + qsizetype(y) * width, size_t(width) * 4);
    if (std::max(width, height) > maxSize)
        return image.scaled(maxSize, maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool X11Window::isIconic() const
{
    const xcb_atom_t wmState = m_connection->atom("WM_STATE");
    const QList<uint32_t> state = m_connection->property32(m_window, wmState, wmState);
    return !state.isEmpty() && state.first() == 3; // IconicState
}

xcb_window_t X11Window::activeWindow(XcbConnection *connection)
{
    const QList<uint32_t> active
        = connection->property32(connection->root(), connection->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : active.first();
}

QList<xcb_window_t> X11Window::clientList(XcbConnection *connection)
{
    return connection->property32(connection->root(), connection->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
}

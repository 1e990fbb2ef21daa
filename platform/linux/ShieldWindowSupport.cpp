#include "platform/linux/ShieldWindowSupport.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>

#include <cstdlib>
#include <memory>

#include "platform/Clock.h"
#include "platform/linux/XcbConnection.h"

namespace {
// A program that keeps its own window on top could fight this one; past this many raises in a second
// the shield stops answering until the next second.
constexpr int kMaxRaisesPerSecond = 20;
} // namespace

Qt::WindowFlags ShieldWindowSupport::windowFlags()
{
    // A utility window in X terms: wlroots compositors give the keyboard to an override-redirect window
    // of a normal type as it maps, which would take typing away from the app in front.
    return Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
        | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
}

std::optional<QRect> ShieldWindowSupport::mainScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->geometry();
}

ShieldWindowSupport::ShieldWindowSupport(QWindow *window, XcbConnection *connection)
    : m_window(window)
    , m_connection(connection)
{
    // Only a window of the xcb platform plugin is an X window this connection can restack.
    if (!m_connection->isConnected() || !m_window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_active = true;
    connect(m_connection, &XcbConnection::eventReceived, this, &ShieldWindowSupport::handleEvent);
    m_connection->selectEvents(m_connection->root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

ShieldWindowSupport::ShieldWindowSupport(QWindow *window)
    : ShieldWindowSupport(window, XcbConnection::shared())
{
}

ShieldWindowSupport::~ShieldWindowSupport()
{
    if (m_active && m_connection->isConnected())
        m_connection->deselectEvents(m_connection->root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

void ShieldWindowSupport::raise()
{
    if (!m_active || !m_window || !m_window->isVisible() || !m_connection->isConnected())
        return;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_connection->connection(), xcb_window_t(m_window->winId()), XCB_CONFIG_WINDOW_STACK_MODE,
                         &above);
    m_connection->flush();
}

bool ShieldWindowSupport::isOnTop() const
{
    return m_window && isTopmostShown(m_connection, xcb_window_t(m_window->winId()));
}

bool ShieldWindowSupport::isTopmostShown(XcbConnection *connection, xcb_window_t window)
{
    xcb_connection_t *c = connection->connection();
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, connection->root()), nullptr), &std::free);
    if (!tree)
        return true;
    const int count = xcb_query_tree_children_length(tree.get());
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    // Windows above this one count only when shown: programs create hidden helper windows all the
    // time, and a new window starts at the top of the stack.
    QList<xcb_get_window_attributes_cookie_t> cookies;
    int i = count - 1;
    for (; i >= 0 && children[i] != window; --i)
        cookies << xcb_get_window_attributes(c, children[i]);
    bool onTop = i >= 0;
    for (const xcb_get_window_attributes_cookie_t &cookie : std::as_const(cookies)) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, cookie, nullptr), &std::free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            onTop = false;
    }
    return onTop;
}

void ShieldWindowSupport::handleEvent(const xcb_generic_event_t *event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_CONFIGURE_NOTIFY && type != XCB_MAP_NOTIFY && type != XCB_CIRCULATE_NOTIFY)
        return;
    if (!m_window || !m_window->isVisible())
        return;
    // The child concerned is the second window of each of these events.
    const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
    if (configure->event != m_connection->root() || configure->window == xcb_window_t(m_window->winId()))
        return;
    if (isOnTop())
        return;
    const qint64 nowMs = Clock::current().monotonic().count();
    if (nowMs - m_burstStartMs >= 1000) {
        m_burstStartMs = nowMs;
        m_raisesInBurst = 0;
    }
    if (++m_raisesInBurst > kMaxRaisesPerSecond)
        return;
    raise();
}

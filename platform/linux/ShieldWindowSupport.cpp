#include "platform/linux/ShieldWindowSupport.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QList>
#include <QRandomGenerator>
#include <QScreen>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/linux/CompositorWindows.h"
#include "platform/linux/KeyDeliveryWatch.h"
#include "platform/linux/XcbConnection.h"

namespace {
// A program that keeps its own window on top could fight this one; past this many raises in a second
// the shield stops answering until the next second.
constexpr int kMaxRaisesPerSecond = 20;
// The same for a program that takes the keyboard back each time the shield does.
constexpr int kMaxFocusTakesPerSecond = 20;
// How long an X11 app may take to get the input focus it is given, and XWayland to deliver the keys of
// our close-tab keystroke (two releases: W and Ctrl); a loaded machine's figures, far above the usual
// few milliseconds.
constexpr std::chrono::milliseconds kFocusWait {2000};
constexpr std::chrono::milliseconds kDeliveryWait {2000};
constexpr int kCloseTabReleases = 2;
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

bool ShieldWindowSupport::compositingManagerRunning(XcbConnection *connection)
{
    if (!connection || !connection->isConnected())
        return false;
    // A compositing manager owns this selection for as long as it runs (freedesktop's window manager
    // hints).
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(connection->screenNumber());
    const xcb_atom_t selection = connection->atom(name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_connection_t *c = connection->connection();
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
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
    if (!m_active || !m_connection->isConnected())
        return;
    m_connection->deselectEvents(m_connection->root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_connection_t *c = m_connection->connection();
    if (m_keyboardWindow != XCB_WINDOW_NONE) {
        const bool held = m_coveredClient != XCB_WINDOW_NONE && inputFocus() == m_keyboardWindow;
        // Given back before our window goes, so the covered window has it at once (a close-tab keystroke
        // may follow), not whichever window the compositor picks next.
        if (m_compositorWindows)
            m_compositorWindows->releaseKeyboard(m_keyboardRole);
        xcb_destroy_window(c, m_keyboardWindow);
        // The keystroke would reach an X11 app only once it has the X input focus again.
        if (held)
            waitForFocusWithin(m_coveredClient);
    }
    if (m_retyped && m_window) {
        // The compositor gives the keyboard back to the window in front as ours unmaps, which would
        // otherwise wait for the end of the fade (and a close-tab keystroke sent meanwhile would be
        // lost): the window maps again at once, of the utility type the flags gave it, which takes
        // nothing. The round trip has the unmap reach the server before the caller goes on to type.
        const xcb_window_t own = xcb_window_t(m_window->winId());
        xcb_unmap_window(c, own);
        inputFocus();
        setWindowType(m_connection->atom("_NET_WM_WINDOW_TYPE_UTILITY"));
        if (m_window->isVisible())
            xcb_map_window(c, own);
    }
    if (!m_takesFocus) {
        m_connection->flush();
        return;
    }
    if (m_sink != XCB_WINDOW_NONE) {
        // The keyboard goes back to the window the shield covered (after an unlock it is used again),
        // but only while the shield still holds it: a window the user switched to keeps it. A covered
        // window gone meanwhile took the sink with it; the server's error for it is ignored.
        if (inputFocus() == m_sink)
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, m_covered, XCB_CURRENT_TIME);
        xcb_destroy_window(c, m_sink);
    } else if (m_window) {
        m_connection->deselectEvents(xcb_window_t(m_window->winId()), XCB_EVENT_MASK_FOCUS_CHANGE);
    }
    m_connection->flush();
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

void ShieldWindowSupport::takeFocus()
{
    if (!m_active || m_takesFocus || !m_window)
        return;
    m_takesFocus = true;
    xcb_connection_t *c = m_connection->connection();
    const xcb_window_t own = xcb_window_t(m_window->winId());
    const xcb_window_t focus = inputFocus();
    // 0 and 1 stand for no focus and the pointer's root.
    if (focus > xcb_window_t(XCB_INPUT_FOCUS_POINTER_ROOT) && focus != own && focus != m_connection->root()) {
        // Focus on a window of ours inside the covered one: to the window manager the focus stays
        // within its client (it ignores moves to an inferior), so the client remains the active window
        // and the next Alt+Tab leads away from it, while every key is delivered to us and to nobody
        // else (the sink selects them and lets none propagate).
        m_covered = focus;
        m_coveredApp = clientWindowOf(focus);
        m_sink = xcb_generate_id(c);
        const uint32_t keys = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
        const uint32_t values[] = {keys | XCB_EVENT_MASK_FOCUS_CHANGE, keys};
        xcb_create_window(c, 0, m_sink, m_covered, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK | XCB_CW_DONT_PROPAGATE, values);
        xcb_map_window(c, m_sink);
        giveFocusToTarget();
        return;
    }
    m_connection->selectEvents(own, XCB_EVENT_MASK_FOCUS_CHANGE);
    // Mapped already (the usual case: the window was shown before this), the focus is set now;
    // otherwise its map event does it.
    if (isViewable())
        giveFocusToTarget();
}

void ShieldWindowSupport::takeCompositorKeyboard()
{
    if (!m_active || m_retyped || !m_window)
        return;
    m_retyped = true;
    xcb_connection_t *c = m_connection->connection();
    const xcb_window_t own = xcb_window_t(m_window->winId());
    // The compositor looks at the type as the window maps. Shown a moment ago (Qt's map has reached the
    // server), it is still transparent, so mapping it again shows nothing. The type changes between
    // the two, so that the compositor, which may see Qt's map only now, gives the keyboard once.
    xcb_unmap_window(c, own);
    setWindowType(m_connection->atom("_NET_WM_WINDOW_TYPE_NORMAL"));
    xcb_map_window(c, own);
    m_connection->flush();
}

bool ShieldWindowSupport::holdCompositorKeyboard(CompositorWindows *windows)
{
    if (!m_active || !m_window || !windows || m_keyboardWindow != XCB_WINDOW_NONE)
        return false;
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray role = "tamso-keyboard-" + QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
    // Told before the window exists, so that the compositor knows it for ours the moment it maps.
    if (!windows->holdKeyboard(QString::fromLatin1(role)))
        return false;
    m_keyboardRole = QString::fromLatin1(role);
    m_compositorWindows = windows;
    // An X11 app in front has the X input focus as well (a Wayland one leaves it elsewhere).
    m_coveredClient = focusedClient();
    m_keyboardWindow = createKeyboardWindow(role);
    xcb_map_window(m_connection->connection(), m_keyboardWindow);
    m_connection->flush();
    return true;
}

xcb_window_t ShieldWindowSupport::createKeyboardWindow(const QByteArray &role)
{
    xcb_connection_t *c = m_connection->connection();
    const xcb_window_t window = xcb_generate_id(c);
    const QRect screen = mainScreenGeometry().value_or(QRect());
    // One pixel in the corner of the main screen, under the shield: the user never sees it. It selects no
    // key, so what it is given goes nowhere.
    const uint32_t values[] = {m_connection->screen()->black_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, m_connection->root(), int16_t(screen.x()), int16_t(screen.y()),
                      1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
    const auto set32 = [&](xcb_atom_t property, xcb_atom_t type, const QList<uint32_t> &items) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 32, uint32_t(items.size()),
                            items.constData());
    };
    const auto setText = [&](xcb_atom_t property, const QByteArray &text) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_STRING, 8, uint32_t(text.size()),
                            text.constData());
    };
    setText(m_connection->atom("WM_WINDOW_ROLE"), role);
    setText(XCB_ATOM_WM_NAME, QByteArrayLiteral("Tamso"));
    setText(XCB_ATOM_WM_CLASS, QByteArrayLiteral("tamso-keyboard\0Tamso\0"));
    // Takes the input focus (WM_HINTS: the input flag, set); a close request, which it ignores, rather
    // than the window manager's kill of our whole connection (WM_DELETE_WINDOW); no focus as it maps
    // (a user time of 0), our script or extension gives it; no frame; placed where it asks; and never
    // listed by a taskbar, pager or switcher.
    set32(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, {1, 1, 0, 0, 0, 0, 0, 0, 0});
    set32(m_connection->atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, {m_connection->atom("WM_DELETE_WINDOW")});
    set32(m_connection->atom("_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, {0});
    const xcb_atom_t motif = m_connection->atom("_MOTIF_WM_HINTS");
    set32(motif, motif, {2, 0, 0, 0, 0});
    QList<uint32_t> sizeHints(18, 0);
    sizeHints[0] = 1 | 4; // the position and size the user asked for
    set32(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, sizeHints);
    set32(m_connection->atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, {m_connection->atom("_NET_WM_WINDOW_TYPE_NORMAL")});
    set32(m_connection->atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
          {m_connection->atom("_NET_WM_STATE_SKIP_TASKBAR"), m_connection->atom("_NET_WM_STATE_SKIP_PAGER")});
    return window;
}

bool ShieldWindowSupport::holdsKeyboardOver(xcb_window_t window) const
{
    if (!m_active || m_sink == XCB_WINDOW_NONE || window == XCB_WINDOW_NONE || !m_connection->isConnected())
        return false;
    if (inputFocus() != m_sink)
        return false;
    // The window the shield covers is usually the client window itself; a client may also have kept
    // the focus on a window of its own inside it.
    return isWithin(m_covered, window);
}

bool ShieldWindowSupport::typeIntoCovered(const std::function<bool()> &type)
{
    if (!m_active || m_sink == XCB_WINDOW_NONE || !m_connection->isConnected())
        return type();
    xcb_connection_t *c = m_connection->connection();
    // The server handles the keys of its test extension as it reads them, so with the focus moved in
    // the same stream of requests they reach the covered window, and the round trip after them has
    // them delivered before the focus comes back. The user's keys in that moment go there too; that
    // is a few milliseconds.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, m_covered, XCB_CURRENT_TIME);
    const bool typed = type();
    // A switch to another window meanwhile keeps the focus where it went, as the shield does.
    if (isWithin(inputFocus(), m_coveredApp))
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, m_sink, XCB_CURRENT_TIME);
    // Held again before the caller goes on.
    inputFocus();
    return typed;
}

bool ShieldWindowSupport::holdsCompositorKeyboard() const
{
    return m_active && (m_retyped || m_keyboardWindow != XCB_WINDOW_NONE) && m_window && m_window->isVisible()
        && m_connection->isConnected();
}

bool ShieldWindowSupport::typeThroughCompositor(const std::function<bool()> &type)
{
    if (!holdsCompositorKeyboard())
        return type();
    if (m_keyboardWindow != XCB_WINDOW_NONE)
        return typeThroughLentKeyboard(type);
    xcb_connection_t *c = m_connection->connection();
    const xcb_window_t own = xcb_window_t(m_window->winId());
    // As when this ends: the compositor hands the keyboard back as ours unmaps, and our window maps
    // again as one that takes nothing. An X11 app in front also needs the X input focus back. A
    // client cannot move the compositor's keyboard any other way; the window is off the screen only
    // between the unmap and the map, a moment that a frame may show.
    xcb_unmap_window(c, own);
    const bool sinkHeld = m_sink != XCB_WINDOW_NONE && inputFocus() == m_sink;
    setWindowType(m_connection->atom("_NET_WM_WINDOW_TYPE_UTILITY"));
    xcb_map_window(c, own);
    if (sinkHeld)
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, m_covered, XCB_CURRENT_TIME);
    inputFocus();
    KeyDeliveryWatch delivered(m_connection);
    const bool typed = type();
    // The keys reach XWayland from the compositor, not in the stream of our requests: the focus comes
    // back to our window only once the server has delivered them.
    if (sinkHeld && typed)
        waitForDelivery(delivered);
    if (sinkHeld && inputFocus() == m_covered)
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, m_sink, XCB_CURRENT_TIME);
    m_retyped = false;
    takeCompositorKeyboard();
    inputFocus();
    return typed;
}

bool ShieldWindowSupport::typeThroughLentKeyboard(const std::function<bool()> &type)
{
    // The compositor gives the keyboard to the covered window for the keystroke, then back to ours.
    if (!m_compositorWindows)
        return false;
    if (!m_compositorWindows->lendKeyboard(m_keyboardRole, true)) {
        // Unanswered in time, it may still come: taken back behind it.
        m_compositorWindows->lendKeyboard(m_keyboardRole, false);
        return false;
    }
    KeyDeliveryWatch delivered(m_connection);
    if (m_coveredClient != XCB_WINDOW_NONE) {
        // An X11 app gets keys from XWayland, which hands them to the window with the X input focus:
        // the compositor moves that focus over the X connection, apart from the keyboard it moves at
        // once, so the keys wait until the focus is there, and the keyboard goes back to our window
        // once they have been delivered. A focus that does not come in time leaves the keys to chance.
        waitForFocusWithin(m_coveredClient);
    }
    const bool typed = type();
    if (typed && m_coveredClient != XCB_WINDOW_NONE)
        waitForDelivery(delivered);
    m_compositorWindows->lendKeyboard(m_keyboardRole, false);
    return typed;
}

void ShieldWindowSupport::waitForFocusWithin(xcb_window_t client) const
{
    xcb_connection_t *c = m_connection->connection();
    const QDeadlineTimer deadline(kFocusWait);
    while (!isWithin(inputFocus(), client) && !deadline.hasExpired()) {
        // A window that has gone gets no focus.
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, client), nullptr), &std::free);
        if (!attributes)
            return;
        QThread::msleep(5);
    }
}

void ShieldWindowSupport::waitForDelivery(KeyDeliveryWatch &watch)
{
    if (watch.isWatching() && !watch.waitForReleases(kCloseTabReleases, kDeliveryWait))
        Log::system(QStringLiteral("TamsoMac: the X server did not tell of the close-tab keystroke's delivery"));
}

xcb_window_t ShieldWindowSupport::focusedClient() const
{
    const xcb_atom_t wmState = m_connection->atom("WM_STATE");
    // The window manager marks the windows it manages with WM_STATE; the focus may also lie on a
    // window the client keeps inside one.
    for (xcb_window_t current = inputFocus();
         current > xcb_window_t(XCB_INPUT_FOCUS_POINTER_ROOT) && current != m_connection->root();
         current = parentOf(current)) {
        if (m_connection->property(current, wmState, XCB_ATOM_ANY, 4))
            return current;
    }
    return XCB_WINDOW_NONE;
}

bool ShieldWindowSupport::isWithin(xcb_window_t window, xcb_window_t ancestor) const
{
    for (xcb_window_t current = window; current != XCB_WINDOW_NONE && current != m_connection->root();
         current = parentOf(current)) {
        if (current == ancestor)
            return true;
    }
    return false;
}

xcb_window_t ShieldWindowSupport::parentOf(xcb_window_t window) const
{
    xcb_connection_t *c = m_connection->connection();
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    return tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t ShieldWindowSupport::inputFocus() const
{
    xcb_connection_t *c = m_connection->connection();
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
}

void ShieldWindowSupport::setWindowType(xcb_atom_t type)
{
    const xcb_atom_t property = m_connection->atom("_NET_WM_WINDOW_TYPE");
    xcb_change_property(m_connection->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(m_window->winId()), property,
                        XCB_ATOM_ATOM, 32, 1, &type);
}

bool ShieldWindowSupport::isViewable() const
{
    if (!m_window)
        return false;
    xcb_connection_t *c = m_connection->connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(m_window->winId())), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_window_t ShieldWindowSupport::focusTarget() const
{
    if (m_sink != XCB_WINDOW_NONE)
        return m_sink;
    return m_window ? xcb_window_t(m_window->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}

void ShieldWindowSupport::giveFocusToTarget()
{
    const xcb_window_t target = focusTarget();
    if (target == XCB_WINDOW_NONE || !m_connection->isConnected())
        return;
    // Set directly: no keyboard grab, so the window manager's own key bindings keep working.
    xcb_set_input_focus(m_connection->connection(), XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    m_connection->flush();
}

void ShieldWindowSupport::handleFocusLost()
{
    if (!m_window || !m_window->isVisible())
        return;
    const xcb_window_t focus = inputFocus();
    // Back to the app the shield covers: a window switcher that lands on it again, or the app itself
    // moving the focus to a window of its own within it (Java, Tk and Xt programs keep the keyboard on
    // child windows): the shield keeps the keyboard. Any other window is a switch away, which ends the
    // shield by itself.
    if (focus == XCB_WINDOW_NONE || focus == focusTarget() || !isWithin(focus, m_coveredApp))
        return;
    // An app that takes the focus back each time would have the two of us trade it without end.
    const qint64 nowMs = Clock::current().monotonic().count();
    if (nowMs - m_focusBurstStartMs >= 1000) {
        m_focusBurstStartMs = nowMs;
        m_focusTakesInBurst = 0;
    }
    if (++m_focusTakesInBurst > kMaxFocusTakesPerSecond)
        return;
    giveFocusToTarget();
}

xcb_window_t ShieldWindowSupport::clientWindowOf(xcb_window_t window) const
{
    const xcb_atom_t wmState = m_connection->atom("WM_STATE");
    xcb_window_t topLevel = XCB_WINDOW_NONE;
    for (xcb_window_t current = window; current != XCB_WINDOW_NONE && current != m_connection->root();
         current = parentOf(current)) {
        if (m_connection->property(current, wmState, XCB_ATOM_ANY, 4))
            return current;
        topLevel = current;
    }
    return topLevel;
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
    if (m_takesFocus && type == XCB_FOCUS_OUT) {
        const auto *focusOut = reinterpret_cast<const xcb_focus_out_event_t *>(event);
        if (focusOut->event == focusTarget() && focusOut->mode == XCB_NOTIFY_MODE_NORMAL)
            handleFocusLost();
        return;
    }
    if (type != XCB_CONFIGURE_NOTIFY && type != XCB_MAP_NOTIFY && type != XCB_CIRCULATE_NOTIFY)
        return;
    if (!m_window || !m_window->isVisible())
        return;
    if (m_takesFocus && m_sink == XCB_WINDOW_NONE && type == XCB_MAP_NOTIFY
        && reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == xcb_window_t(m_window->winId())) {
        giveFocusToTarget();
        return;
    }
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

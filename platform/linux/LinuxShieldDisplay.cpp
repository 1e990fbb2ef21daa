#include "platform/linux/LinuxShieldDisplay.h"

#include "platform/linux/CompositorWindows.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/ShieldWindowSupport.h"

LinuxShieldDisplay::LinuxShieldDisplay(XcbConnection *connection, const DesktopSession *session)
    : m_connection(connection)
    , m_session(session)
{
}

std::optional<QRect> LinuxShieldDisplay::mainScreenFrame() const
{
    return ShieldWindowSupport::mainScreenGeometry();
}

Qt::WindowFlags LinuxShieldDisplay::windowFlags() const
{
    return ShieldWindowSupport::windowFlags();
}

std::unique_ptr<QObject> LinuxShieldDisplay::keepOnTop(QWindow *window)
{
    auto support = std::make_unique<ShieldWindowSupport>(window, m_connection);
    support->raise();
    return support;
}

std::unique_ptr<QObject> LinuxShieldDisplay::keepOnTopWithFocus(QWindow *window)
{
    auto support = std::make_unique<ShieldWindowSupport>(window, m_connection);
    support->raise();
    if (m_session->kind() == DesktopSession::Kind::X11) {
        support->takeFocus();
        m_holds.append(support.get());
        return support;
    }
    // Through XWayland the keyboard is the compositor's to give. A wlroots one gives it to our window
    // as it maps; X11 apps under it then still get their keys from the X server's input focus, which
    // goes to us as on an X11 desktop. KWin and GNOME Shell give it only to a window they manage, and
    // to one of ours only through our script or extension; they set the X input focus to it themselves.
    if (m_session->family() == DesktopSession::Family::Wlroots) {
        support->takeFocus();
        support->takeCompositorKeyboard();
        m_holds.append(support.get());
    } else if (m_windows && m_windows->isAvailable() && support->holdCompositorKeyboard(m_windows)) {
        m_holds.append(support.get());
    }
    return support;
}

bool LinuxShieldDisplay::showsTranslucentWindows() const
{
    // Through XWayland the compositor composes every window.
    if (m_session->kind() != DesktopSession::Kind::X11)
        return true;
    return ShieldWindowSupport::compositingManagerRunning(m_connection);
}

bool LinuxShieldDisplay::typeInto(xcb_window_t window, const std::function<bool()> &type)
{
    m_holds.removeAll(nullptr);
    for (const QPointer<ShieldWindowSupport> &hold : std::as_const(m_holds)) {
        if (hold->holdsKeyboardOver(window))
            return hold->typeIntoCovered(type);
    }
    return type();
}

bool LinuxShieldDisplay::typeThroughCompositor(const std::function<bool()> &type)
{
    m_holds.removeAll(nullptr);
    for (const QPointer<ShieldWindowSupport> &hold : std::as_const(m_holds)) {
        if (hold->holdsCompositorKeyboard())
            return hold->typeThroughCompositor(type);
    }
    return type();
}

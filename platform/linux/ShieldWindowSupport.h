#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <functional>
#include <optional>

#include <xcb/xcb.h>

class CompositorWindows;
class KeyDeliveryWatch;
class XcbConnection;

// What the shield window needs of the desktop: to cover the main screen above everything, full-screen
// windows included, taking the pointer and, when asked, the keyboard focus. The window bypasses the
// window manager (override-redirect); since a window manager that raises a full-screen window can still
// put it above, this keeps the shield on top of the stack for as long as it is shown.
class ShieldWindowSupport final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldWindowSupport)

public:
    // The flags of a shield window. A widget also sets Qt::WA_ShowWithoutActivating and
    // Qt::WA_X11DoNotAcceptFocus.
    static Qt::WindowFlags windowFlags();
    // The main screen's whole area; absent when there is no screen.
    static std::optional<QRect> mainScreenGeometry();
    // Whether a compositing manager composes the connection's screen, so that translucent windows
    // show what lies beneath them.
    static bool compositingManagerRunning(XcbConnection *connection);

    // Keeps the window above all others while it is visible, through the given connection or the
    // process's shared one.
    ShieldWindowSupport(QWindow *window, XcbConnection *connection);
    explicit ShieldWindowSupport(QWindow *window);
    ~ShieldWindowSupport() override;

    // Puts the window at the top of the stack now.
    void raise();
    // Takes the keyboard for as long as this object lives: keys typed go to an input-only window of
    // ours inside the window that had the focus (the app the shield covers), so that app gets none of
    // them while the window manager still counts it as the active window and its own shortcuts (window
    // switching, workspaces) keep working; nothing is grabbed. A switch back to that window is undone;
    // a switch to any other is left alone (the shield then goes by itself). When this object ends, the
    // covered window gets the keyboard back. Without a window to cover, the shield window itself takes
    // the focus whenever it is mapped.
    void takeFocus();
    // Through XWayland on a wlroots compositor, the keyboard is the compositor's to give: it hands it,
    // as an override-redirect window maps, to one whose type asks for it, while the window in front
    // stays the active one (so the app tracker still sees the covered app), and gives it back to that
    // window when ours unmaps. This maps the window again as one of the normal type, so the compositor
    // does that now. The utility type returns when this object ends.
    void takeCompositorKeyboard();
    // KWin and GNOME Shell give the keyboard only to a window they manage, never to the shield (which
    // bypasses them): a tiny managed window of ours under the shield, which takes no key anywhere,
    // holds it instead, given the keyboard by our script or extension (see
    // CompositorWindows::holdKeyboard), which keep reporting the covered window as the active one. The
    // window goes, and the keyboard returns, when this object ends; a window of a process that dies
    // goes with it. False where the compositor cannot do it.
    bool holdCompositorKeyboard(CompositorWindows *windows);
    // Whether this holds the X keyboard focus away from a window it covers that is, or lies within,
    // the given one.
    bool holdsKeyboardOver(xcb_window_t window) const;
    // The app's own keystroke for the covered window, typed while this holds the keyboard: the covered
    // window has the focus for as long as `type` takes, and this takes it back once the server has
    // delivered those keys, before anything the user types next. Returns what `type` returned.
    bool typeIntoCovered(const std::function<bool()> &type);
    // Whether this holds the compositor's keyboard (see takeCompositorKeyboard and
    // holdCompositorKeyboard) while shown.
    bool holdsCompositorKeyboard() const;
    // The app's own keystroke for the app in front, typed through the compositor while this holds its
    // keyboard: the compositor gives the keyboard back to that app for `type`, which returns once the
    // compositor has handled the keys, and this takes it again once they have been delivered (an X11
    // app's through XWayland, which says so). Returns what `type` returned.
    bool typeThroughCompositor(const std::function<bool()> &type);

    // No shown window is stacked above this one.
    static bool isTopmostShown(XcbConnection *connection, xcb_window_t window);

private:
    void handleEvent(const xcb_generic_event_t *event);
    bool isOnTop() const;
    bool isViewable() const;
    // Where typing goes while the shield is up: the input sink, else the shield window.
    xcb_window_t focusTarget() const;
    void giveFocusToTarget();
    void setWindowType(xcb_atom_t type);
    void handleFocusLost();
    xcb_window_t inputFocus() const;
    // The window the window manager manages that has the input focus, or holds it; none when the focus
    // is on no X11 app.
    xcb_window_t focusedClient() const;
    // The window the window manager manages that is or holds the given one; without one, the top-level
    // window that holds it.
    xcb_window_t clientWindowOf(xcb_window_t window) const;
    // The window is the ancestor or lies within it.
    bool isWithin(xcb_window_t window, xcb_window_t ancestor) const;
    // None when the window has gone.
    xcb_window_t parentOf(xcb_window_t window) const;
    xcb_window_t createKeyboardWindow(const QByteArray &role);
    bool typeThroughLentKeyboard(const std::function<bool()> &type);
    // Returns once the X input focus lies within the window, or it has gone, or it has not come in time.
    void waitForFocusWithin(xcb_window_t client) const;
    // Returns once the server has delivered the close-tab keystroke that the watch began before.
    void waitForDelivery(KeyDeliveryWatch &watch);

    QPointer<QWindow> m_window;
    XcbConnection *m_connection;
    bool m_active = false;
    bool m_takesFocus = false;
    bool m_retyped = false;
    // The window that had the input focus before the shield took it, and our input-only window in it.
    xcb_window_t m_covered = XCB_WINDOW_NONE;
    xcb_window_t m_sink = XCB_WINDOW_NONE;
    // The covered app's window that holds m_covered: whatever lies within it is that app's.
    xcb_window_t m_coveredApp = XCB_WINDOW_NONE;
    // The managed window that holds the compositor's keyboard, its role, and who gave it the keyboard.
    xcb_window_t m_keyboardWindow = XCB_WINDOW_NONE;
    QString m_keyboardRole;
    // The X11 app the shield covers there, if that is one.
    xcb_window_t m_coveredClient = XCB_WINDOW_NONE;
    QPointer<CompositorWindows> m_compositorWindows;
    int m_raisesInBurst = 0;
    qint64 m_burstStartMs = 0;
    int m_focusTakesInBurst = 0;
    qint64 m_focusBurstStartMs = 0;
};

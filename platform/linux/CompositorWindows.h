#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "platform/RunningApplication.h"

// The window list of a Wayland compositor (native Wayland and XWayland windows alike), as whichever
// interface that compositor offers tells it: the wlroots foreign-toplevel protocol, a KWin script or
// our GNOME Shell extension. The workspace, the focused title and the keystroke check are built on it
// once for every family.
class CompositorWindows : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompositorWindows)

public:
    struct Window
    {
        quint64 id = 0; // ours, never reused
        QString appId; // the Wayland app id, or the X11 class of an XWayland window
        QString title;
        ProcessId processId = 0; // 0 where the compositor does not say
        bool activated = false;
    };

    using QObject::QObject;

    // Whether the window list reaches us at all (the protocol is offered, the script or extension runs).
    virtual bool isAvailable() const = 0;
    // Asks for the list where the desktop needs something done first (enabling our Shell extension);
    // returns at once, the answer shows in a later isAvailable().
    virtual void requestTrust() { }
    // Every window the compositor has announced in full, oldest first.
    virtual QList<Window> windows() const = 0;
    // The active window; id 0 when none is.
    virtual Window active() const = 0;

    // The process of a window, where the compositor can tell it (asking it now where the list carries
    // none); 0 when it cannot.
    virtual ProcessId processOf(const Window &window) const { return window.processId; }
    // The process of the active window as the compositor tells it now; 0 when it cannot tell or no
    // window is active.
    ProcessId activeProcess() const
    {
        const Window window = active();
        return window.id == 0 ? 0 : processOf(window);
    }

    // Requests for a window; false when it is gone or the compositor refused.
    virtual bool close(quint64 id) = 0;
    virtual bool minimize(quint64 id) = 0;
    // Takes every window of the process out of sight in the compositor's own way; false when it has
    // none, and minimize() serves instead.
    virtual bool hideProcess(ProcessId processId)
    {
        Q_UNUSED(processId);
        return false;
    }

    // The keyboard for a shield, where the compositor gives it only to a window it manages: our window
    // with this X11 role (a name made for it alone), which the compositor is told of before it maps,
    // gets the keyboard as it maps and whenever the window in front at this moment (the covered one) is
    // switched back to, while the window list leaves it out and still names the covered window as the
    // active one. False where the compositor cannot do it.
    virtual bool holdKeyboard(const QString &role)
    {
        Q_UNUSED(role);
        return false;
    }
    // Gives the held keyboard back to the covered window for a moment (lend), or to our window again;
    // returns once the compositor has done it.
    virtual bool lendKeyboard(const QString &role, bool lend)
    {
        Q_UNUSED(role);
        Q_UNUSED(lend);
        return false;
    }
    // Ends the hold: the keyboard goes back to the covered window if our window still has it.
    virtual void releaseKeyboard(const QString &role) { Q_UNUSED(role); }

signals:
    void windowAdded(quint64 id);
    // A window became the active one.
    void windowActivated(quint64 id);
    void titleChanged(quint64 id);
    void windowClosed(quint64 id);
};

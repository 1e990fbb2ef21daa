#pragma once

#include <QObject>
#include <QRect>

#include <memory>
#include <optional>

class QWindow;

// What the shield needs of the window system: the main screen's area, and a window over it that
// stays above every other window (full-screen ones included) on every desktop. The shield itself takes
// the keyboard focus as it shows, so nothing typed reaches the app it covers; other windows made with
// these flags (a toast) never take it. Reached through Platform::shieldDisplay().
class ShieldDisplay
{
public:
    virtual ~ShieldDisplay() = default;

    // The main screen's whole area, panels and docks included; none when there is no screen.
    virtual std::optional<QRect> mainScreenFrame() const = 0;
    // The flags a shield window is created with (frameless, above the others, never focused). The
    // widget also sets Qt::WA_ShowWithoutActivating and Qt::WA_X11DoNotAcceptFocus.
    virtual Qt::WindowFlags windowFlags() const = 0;
    // Called once the window is shown: keeps it above every other window until the returned object
    // is destroyed (or the window is). May return null where the flags alone suffice.
    virtual std::unique_ptr<QObject> keepOnTop(QWindow *window) = 0;
    // As keepOnTop(), and the window takes the keyboard focus once it is mapped (without grabbing the
    // keyboard, so the window manager's own shortcuts still work). Where the window system gives no
    // way to do that, the window is only kept on top.
    virtual std::unique_ptr<QObject> keepOnTopWithFocus(QWindow *window) { return keepOnTop(window); }
    // Whether what lies beneath a window shows through its transparent pixels. Where nothing composes
    // the desktop, a window with an alpha channel looks as an opaque one drawn over black does, and
    // only makes the window system keep and compose a picture of it besides.
    virtual bool showsTranslucentWindows() const { return true; }
};

#pragma once

#include <QObject>
#include <QRect>

#include <memory>
#include <optional>

class QWindow;

// What the shield needs of the window system: the main screen's area, and a window over it that
// stays above every other window (full-screen ones included) on every desktop, takes the pointer and
// never the keyboard focus, so typing stays with the application in front. Reached through
// Platform::shieldDisplay().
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
};

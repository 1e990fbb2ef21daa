#pragma once

#include <QObject>

#include <memory>

#include "TamsoMac/Components/WindowFade.h"
#include "TamsoMac/Core/ShieldWindowManager.h"

class ShieldOverlayView;

// The shield window: a frameless window with the card over the whole main screen, above every other
// window on every desktop, shown without activating this application so typing stays with the one
// in front while the pointer reaches only the shield. How it stays on top is the window system's part
// (Platform::shieldDisplay()).
//
// The card's first frame is made before the window maps, and the fade-in takes its 0.2 s from the
// moment the window shows (see WindowFade).
class ShieldOverlayWindow final : public QObject, public ShieldWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldOverlayWindow)

public:
    ShieldOverlayWindow(const ShieldContent &content, const QRect &frame, ShieldWindowManager::Action onUnlock,
                        ShieldWindowManager::Action onDismiss);
    ~ShieldOverlayWindow() override;

    // Makes the shield manager build its windows with this class.
    static void install(ShieldWindowManager *manager);
    ShieldOverlayView *view() const { return m_view.get(); }

    void fadeIn(std::chrono::milliseconds duration) override;
    void fadeOut(std::chrono::milliseconds duration) override;

private:
    std::unique_ptr<ShieldOverlayView> m_view;
    std::unique_ptr<QObject> m_keepOnTop;
    WindowFade *m_fade;
};

#pragma once

#include <QObject>

#include <memory>

#include "TamsoMac/Core/ShieldWindowManager.h"
#include "platform/Scheduler.h"

class ShieldOverlayView;

// The shield window: a frameless window with the card over the whole main screen, above every other
// window on every desktop, shown without activating this application so typing stays with the one
// in front while the pointer reaches only the shield. How it stays on top is the window system's part
// (Platform::shieldDisplay()).
//
// The card's first frame is made before the window maps, and a fade is a function of the time since
// it began that lands on its end value at its end: the fade-in takes its 0.2 s from the moment the
// window shows, however long a frame takes to paint.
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
    // How often a fade sets the window's opacity.
    static constexpr std::chrono::milliseconds fadeFrameInterval {16};

    ShieldOverlayView *view() const { return m_view.get(); }

    void fadeIn(std::chrono::milliseconds duration) override;
    void fadeOut(std::chrono::milliseconds duration) override;

private:
    void fadeTo(qreal opacity, std::chrono::milliseconds duration);
    void stepFade();

    std::unique_ptr<ShieldOverlayView> m_view;
    std::unique_ptr<QObject> m_keepOnTop;
    ScheduledTask m_fadeFrames;
    ScheduledTask m_fadeEnd;
    qreal m_fadeFrom = 0;
    qreal m_fadeTarget = 0;
    std::chrono::milliseconds m_fadeStart {0};
    std::chrono::milliseconds m_fadeDuration {0};
};

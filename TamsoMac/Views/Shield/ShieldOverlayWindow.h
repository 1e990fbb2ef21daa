#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>

#include "TamsoMac/Components/WindowFade.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "platform/Scheduler.h"

class ShieldOverlayView;

// Keeps the window of a shield that has gone for the next one, for a while. A new window costs the
// window system's round trips and a screenful of fresh memory that must be cleared before the first
// frame, which held every shield back by tens of milliseconds; blocked apps come back in bursts, and a
// kept window is only shown again.
class ShieldWindowKeeper final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldWindowKeeper)

public:
    // How long a window is kept after its shield has gone.
    static constexpr std::chrono::minutes keptFor {10};

    explicit ShieldWindowKeeper(QObject *parent = nullptr);
    ~ShieldWindowKeeper() override;

    std::unique_ptr<ShieldOverlayView> take();
    void keep(std::unique_ptr<ShieldOverlayView> view);
    bool isKeeping() const { return bool(m_view); }

private:
    std::unique_ptr<ShieldOverlayView> m_view;
    ScheduledTask m_letGo;
};

// The shield window: a frameless window with the card over the whole main screen, above every other
// window on every desktop, shown without activating this application so typing stays with the one
// in front while the pointer reaches only the shield. How it stays on top is the window system's part
// (Platform::shieldDisplay()).
//
// The card is laid out before the window maps, and the fade-in takes its 0.2 s from the moment the
// window shows (see WindowFade).
class ShieldOverlayWindow final : public QObject, public ShieldWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldOverlayWindow)

public:
    // With a keeper, the window is taken from it when it keeps one, and given back when this shield
    // has gone.
    ShieldOverlayWindow(const ShieldContent &content, const QRect &frame, ShieldWindowManager::Action onUnlock,
                        ShieldWindowManager::Action onDismiss, ShieldWindowKeeper *keeper = nullptr);
    ~ShieldOverlayWindow() override;

    // Makes the shield manager build its windows with this class, each one kept for the next.
    static void install(ShieldWindowManager *manager);
    ShieldOverlayView *view() const { return m_view.get(); }

    void fadeIn(std::chrono::milliseconds duration) override;
    void fadeOut(std::chrono::milliseconds duration) override;

private:
    std::unique_ptr<ShieldOverlayView> m_view;
    QPointer<ShieldWindowKeeper> m_keeper;
    std::unique_ptr<QObject> m_keepOnTop;
    WindowFade *m_fade = nullptr;
};

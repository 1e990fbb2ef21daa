#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

#include "TamsoMac/Core/ShieldContent.h"
#include "TamsoMac/Core/ShieldStayChecker.h"
#include "TamsoMac/Core/ShieldWindow.h"
#include "TamsoMac/Models/FocusMode.h"
#include "platform/Scheduler.h"

// The one shield of the process: a full-screen card over a blocked app or site, at most one at a
// time. A request made while a shield is pending, showing or fading out is dropped without notice.
// The shield stays until its stay condition fails (checked every second, and after each debounced
// browser-tab poll) or one of its buttons is pressed; a button first starts the fade-out, then runs
// the caller's action. Once a shield has gone (or a dropped request was left waiting) the manager says
// so, and the blocker looks at what is in front again.
//
//   idle --request--> pending --next turn--> showing --dismiss--> closing --fade ends--> idle
//                         \--no main screen--> idle
class ShieldWindowManager final : public QObject, public ShieldStayChecker
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldWindowManager)

public:
    using StayCondition = std::function<bool()>;
    using Action = std::function<void()>;
    // Makes the window of a card over frame, shown at opacity 0; its unlock button runs onUnlock and
    // its footer button onDismiss.
    using WindowFactory = std::function<std::unique_ptr<ShieldWindow>(
        const ShieldContent &content, const QRect &frame, Action onUnlock, Action onDismiss)>;

    static constexpr std::chrono::milliseconds fadeInDuration { 200 };
    static constexpr std::chrono::milliseconds fadeOutDuration { 250 };
    static constexpr std::chrono::milliseconds stayCheckInterval { 1000 };

    ShieldWindowManager();
    ~ShieldWindowManager() override;
    static ShieldWindowManager *shared();

    // The view layer installs its window maker at start. Without one a request is lost, as it is
    // when there is no main screen.
    void setWindowFactory(WindowFactory factory);

    // Raises a shield unless one is already up. The caller is never told whether it showed; when it
    // was dropped, none of the functions passed here is ever called.
    void showShield(const QString &appName, const QIcon &appIcon, const QString &remainingFormatted, FocusMode mode,
        qint64 unlockCost, qint64 unlockMinutes, qint64 openCount, qint64 tokenBalance, bool isBalanceSyncing,
        bool isWebBlock, StayCondition shouldStay, Action onUnlock, Action onDismissAction);
    // Fades out the shield on screen; nothing when none is up, or while one is pending or closing.
    void dismissShield();
    // Dismisses the shield on screen when its stay condition no longer holds.
    void checkStayCondition() override;

    // From an accepted request until its fade-out has ended.
    bool isShowing() const { return m_isShowing; }
    // While the shield on screen holds its stay condition: from its window's building until its
    // dismissal starts.
    bool hasStayCondition() const { return bool(m_stayCondition); }
    ShieldWindow *shieldWindow() const { return m_shieldWindow.get(); }

    // The accent of the card: the glow of the streak's aura level, or the brand colour below one day.
    static QColor auraColor();

signals:
    void isShowingChanged();
    // Emitted once the manager is idle again after a shield was on screen, or after a request was
    // dropped while another one was pending: whatever is in front now may need a shield of its own
    // (the user went straight from one blocked app or site to the next).
    void frontNeedsRecheck();

private:
    void present(const ShieldContent &content, const StayCondition &shouldStay, const Action &onUnlock,
        const Action &onDismissAction);
    void finishDismissal();
    void becomeIdle(bool wasOnScreen);
    void setShowing(bool showing);

    WindowFactory m_windowFactory;
    std::unique_ptr<ShieldWindow> m_shieldWindow;
    bool m_isShowing = false;
    bool m_closing = false;
    bool m_droppedWhileUp = false;
    StayCondition m_stayCondition;
    ScheduledTask m_conditionTimer;
    ScheduledTask m_fadeOutEnd;
    // Tells the buttons of one shield from those of the next.
    quint64 m_generation = 0;
};

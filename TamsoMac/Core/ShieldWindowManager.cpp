#include "TamsoMac/Core/ShieldWindowManager.h"

#include <utility>

#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/ShieldDisplay.h"

ShieldWindowManager::ShieldWindowManager()
{
    // The usage tracker re-checks the shield after each of its tab polls.
    ShieldStayChecker::setCurrent(this);
}

ShieldWindowManager::~ShieldWindowManager()
{
    if (&ShieldStayChecker::current() == this)
        ShieldStayChecker::setCurrent(nullptr);
}

ShieldWindowManager *ShieldWindowManager::shared()
{
    return SharedInstances::get<ShieldWindowManager>();
}

void ShieldWindowManager::setWindowFactory(WindowFactory factory)
{
    m_windowFactory = std::move(factory);
}

QColor ShieldWindowManager::auraColor()
{
    if (const auto level = AuraLevel::getCurrentLevel(MacDayStreakManager::shared()->currentStreak()))
        return level->glowColor();
    return AppColors::brandPrimary();
}

void ShieldWindowManager::showShield(const QString &appName, const QIcon &appIcon, const QString &remainingFormatted,
    FocusMode mode, qint64 unlockCost, qint64 unlockMinutes, qint64 openCount, qint64 tokenBalance,
    bool isBalanceSyncing, bool isWebBlock, StayCondition shouldStay, Action onUnlock, Action onDismissAction)
{
    if (m_isShowing) {
        m_droppedWhileUp = true;
        return;
    }
    // Showing from this moment, before any window exists, so a second request in the same turn of
    // the event loop is dropped.
    setShowing(true);
    ShieldContent content;
    content.appName = appName;
    content.appIcon = appIcon;
    content.remainingFormatted = remainingFormatted;
    content.mode = mode;
    content.unlockCost = unlockCost;
    content.unlockMinutes = unlockMinutes;
    content.openCount = openCount;
    content.tokenBalance = tokenBalance;
    content.isBalanceSyncing = isBalanceSyncing;
    content.isWebBlock = isWebBlock;
    Scheduler::current().post(this,
        [this, content, shouldStay = std::move(shouldStay), onUnlock = std::move(onUnlock),
            onDismissAction = std::move(onDismissAction)]() mutable {
            present(content, shouldStay, onUnlock, onDismissAction);
        });
}

void ShieldWindowManager::present(const ShieldContent &request, const StayCondition &shouldStay, const Action &onUnlock,
    const Action &onDismissAction)
{
    const std::optional<QRect> frame = Platform::shieldDisplay().mainScreenFrame();
    if (!frame || frame->isEmpty() || !m_windowFactory) {
        becomeIdle(false);
        return;
    }
    ShieldContent content = request;
    content.auraColor = auraColor();

    // Each button acts once, for its own shield: it starts the fade-out (which stops the stay
    // checks) and then runs the caller's action. A second press while the shield fades out is
    // ignored, so an unlock is never bought twice.
    const quint64 generation = ++m_generation;
    auto wrap = [this, generation](const Action &action) {
        return [this, generation, action] {
            if (generation != m_generation || m_closing || !m_shieldWindow)
                return;
            dismissShield();
            if (action)
                action();
        };
    };
    m_shieldWindow = m_windowFactory(content, *frame, wrap(onUnlock), wrap(onDismissAction));
    if (!m_shieldWindow) {
        becomeIdle(false);
        return;
    }
    m_shieldWindow->fadeIn(fadeInDuration);
    m_stayCondition = shouldStay;
    m_conditionTimer = Scheduler::current().every(stayCheckInterval, this, [this] { checkStayCondition(); });
}

void ShieldWindowManager::dismissShield()
{
    if (!m_isShowing || !m_shieldWindow || m_closing)
        return;
    m_closing = true;
    m_conditionTimer.cancel();
    m_stayCondition = nullptr;
    m_shieldWindow->fadeOut(fadeOutDuration);
    m_fadeOutEnd = Scheduler::current().after(fadeOutDuration, this, [this] { finishDismissal(); });
}

void ShieldWindowManager::finishDismissal()
{
    m_shieldWindow.reset();
    m_closing = false;
    becomeIdle(true);
}

void ShieldWindowManager::becomeIdle(bool wasOnScreen)
{
    // A request that could not be shown (no screen) asks for nothing more unless another one was
    // dropped meanwhile; otherwise every failed attempt would be retried at once, for ever.
    const bool recheck = wasOnScreen || m_droppedWhileUp;
    m_droppedWhileUp = false;
    setShowing(false);
    if (recheck)
        emit frontNeedsRecheck();
}

void ShieldWindowManager::checkStayCondition()
{
    if (!m_isShowing || !m_stayCondition)
        return;
    // A copy: the condition may itself lead to a dismissal that drops the stored one.
    const StayCondition condition = m_stayCondition;
    if (!condition())
        dismissShield();
}

void ShieldWindowManager::setShowing(bool showing)
{
    if (m_isShowing == showing)
        return;
    m_isShowing = showing;
    emit isShowingChanged();
}

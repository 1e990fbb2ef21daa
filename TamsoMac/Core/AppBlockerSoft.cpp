// Soft mode: a soft session from the switch into soft mode until awareness or a hard start, the paid
// unlocks at doubling prices, and their expiry.

#include "TamsoMac/Core/AppBlocker.h"

#include <QUuid>

#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacTokenSyncQueue.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Helpers/DayKey.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "TamsoMac/Models/AppUsageEntry.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace {

} // namespace

SoftBlockConfig AppBlocker::rolledOver(SoftBlockConfig config)
{
    const QString today = DayKey::today();
    if (config.todayDate != today) {
        config.openCount = 0;
        config.todayDate = today;
    }
    return config;
}

void AppBlocker::activateSoft()
{
    if (m_currentMode == FocusMode::hard)
        return;
    SoftBlockConfig config = m_softConfig;
    if (m_currentMode != FocusMode::soft) {
        UserDefaults::standard()->set(softStartKey, Clock::current().now());
        config.openCount = 0;
    }
    config = rolledOver(config);
    changeSoftConfig(config);
    setCurrentMode(FocusMode::soft);
    saveState();
}

void AppBlocker::activateAwareness()
{
    if (m_currentMode == FocusMode::hard && m_hardSession) {
        const QDateTime now = Clock::current().now();
        if (now < m_hardSession->endDate) {
            // Within the grace period leaving hard mode is a cancel with a refund; after it the
            // session holds until its end.
            if (now < m_hardSession->gracePeriodEnd)
                refundWithinGrace(*m_hardSession);
            return;
        }
        // An ended session that the end timer has not settled yet stays for that settlement.
    }
    finishSoftSessionIfNeeded();
    setCurrentMode(FocusMode::awareness);
    saveState();
}

void AppBlocker::finishSoftSessionIfNeeded()
{
    if (m_currentMode != FocusMode::soft)
        return;

    UserDefaults *defaults = UserDefaults::standard();
    const std::optional<QDateTime> start = defaults->date(softStartKey, QStringLiteral("no start (0 minutes)"));
    defaults->remove(softStartKey);
    qint64 sessionMinutes = 0;
    if (start && start->isValid())
        sessionMinutes = std::max<qint64>(0, start->secsTo(Clock::current().now()) / 60);

    const SoftBlockConfig config = rolledOver(m_softConfig);
    changeSoftConfig(config);

    // The figures speak of the day's unlocks at doubling prices from the base; the next session
    // starts from the base again.
    SoftSessionSummary summary;
    summary.opensToday = config.openCount;
    summary.baseCost = std::max<qint64>(1, config.costPerOpen);
    summary.tokensSpent = SoftSessionSummary::tokensSpentFor(summary.baseCost, summary.opensToday);
    summary.nextCost = summary.baseCost;
    summary.sessionMinutes = sessionMinutes;
    SessionSummaryWindowManager::shared()->showSoft(summary);
}

bool AppBlocker::softUnlock(const QString &bundleId)
{
    if (m_currentMode != FocusMode::soft)
        return false;

    // The first unlock of a new day costs the base price, so the day turns before the price is read.
    SoftBlockConfig config = rolledOver(m_softConfig);
    const qint64 price = config.nextOpenCost();
    if (price < 0 || effectiveBalance() < price)
        return false;
    config.openCount = Saturating::add(config.openCount, 1);

    const QString name = bundleId.startsWith(kWebKeyPrefix) ? bundleId.mid(kWebKeyPrefix.size())
                                                            : appDisplayName(bundleId, std::nullopt);
    const QDateTime now = Clock::current().now();

    if (const std::optional<QString> uid = MacAccountManager::shared()->linkedUid()) {
        MacTokenSyncQueue::Op spend;
        spend.kind = MacTokenSyncQueue::Op::Kind::spend;
        spend.id = JsonCoding::encodeUuid(QUuid::createUuid());
        spend.amount = price;
        spend.description = QStringLiteral("soft unlock");
        spend.createdAt = now;
        spend.uid = uid;
        MacTokenSyncQueue::shared()->enqueue(spend);
    } else {
        changeTokenBalance(Saturating::subtract(m_tokenBalance, price));
    }
    TokenLedger::shared()->record(-price, QStringLiteral("Unlocked: ") + name, QStringLiteral("purchase"),
                                  MacTokenTransaction::TxType::spent);

    const QDateTime expiresAt = addSecondsClamped(now, Saturating::multiply(config.windowMinutes, 60));
    m_softUnlocks.insert(bundleId, SoftUnlockEntry {bundleId, expiresAt, price});
    emit softUnlocksChanged();
    changeSoftConfig(config);
    saveState();

    armUnlockExpiry(bundleId, expiresAt);
    return true;
}

void AppBlocker::armUnlockExpiry(const QString &key, const QDateTime &expiresAt)
{
    // A newer unlock of the same key replaces the older one, and with it the older one's expiry.
    m_unlockExpiries.value(key).cancel();
    const auto remaining = std::chrono::milliseconds(std::max<qint64>(0, Clock::current().now().msecsTo(expiresAt)));
    m_unlockExpiries.insert(key, Scheduler::current().after(remaining, this, [this, key] { unlockExpired(key); }));
}

void AppBlocker::unlockExpired(const QString &key)
{
    m_unlockExpiries.remove(key);
    if (m_softUnlocks.remove(key) > 0)
        emit softUnlocksChanged();

    Workspace &workspace = Platform::workspace();
    if (key.startsWith(kWebKeyPrefix)) {
        // The site's shield comes back only when that site is still the one in front.
        if (const std::optional<RunningApplication> front = workspace.frontmostApplication())
            shieldSiteInFront(*front, key.mid(kWebKeyPrefix.size()));
    } else {
        hideBlockedApps({key});
    }
    showNotification(notificationTitle, QStringLiteral("Unlock expired. Back to focus."));
}

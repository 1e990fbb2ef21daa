// Hard sessions: the stake, the grace period, completion with its bonus, surrender, the cancel within
// the grace period and the instant release, with the branches of sessions that the server settles.

#include "TamsoMac/Core/AppBlocker.h"

#include <QJsonObject>
#include <QPointer>
#include <QUuid>

#include "TamsoMac/Core/HardModeWatchdog.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacTokenSyncQueue.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

namespace {

const QString kCategory = QStringLiteral("hardBlock");
constexpr qint64 kLocalGraceSeconds = 60;
constexpr qint64 kServerGraceSeconds = 50;
constexpr double kInstantReleaseCooldownSeconds = 604800;
// 9999-12-31 23:59:59 UTC in seconds since 1970: no stored time of use lies beyond it.
constexpr double kLatestInstantReleaseSeconds = 253402300799.0;

// Bonus percent by the planned length in whole minutes.
qint64 bonusPercent(qint64 plannedMinutes)
{
    if (plannedMinutes < 60)
        return 10;
    if (plannedMinutes < 120)
        return 20;
    if (plannedMinutes < 240)
        return 35;
    if (plannedMinutes < 480)
        return 50;
    return 70;
}

// percent × stake / 100 rounded toward zero, exact for every stake (no product that could overflow).
qint64 bonusFor(qint64 stake, qint64 percent)
{
    return Saturating::add(Saturating::multiply(stake / 100, percent), (stake % 100) * percent / 100);
}

MacTokenSyncQueue::Op sessionOp(MacTokenSyncQueue::Op::Kind kind, const HardBlockSession &session, qint64 amount,
                                qint64 durationMin = 0)
{
    MacTokenSyncQueue::Op op;
    op.kind = kind;
    op.id = JsonCoding::encodeUuid(session.id);
    op.amount = amount;
    op.durationMin = durationMin;
    op.createdAt = Clock::current().now();
    op.uid = session.uid;
    return op;
}

void book(qint64 amount, const QString &description, MacTokenTransaction::TxType type)
{
    TokenLedger::shared()->record(amount, description, kCategory, type);
}

HardSurrenderSummary surrenderSummary(const HardBlockSession &session, qint64 stakedLost)
{
    const double heldFor = double(session.startDate.msecsTo(Clock::current().now())) / 1000.0;
    const double totalDuration = double(session.startDate.msecsTo(session.endDate)) / 1000.0;
    return HardSurrenderSummary {.stakedLost = stakedLost, .heldFor = heldFor, .totalDuration = totalDuration};
}

} // namespace

bool AppBlocker::activateHard(const QSet<QString> &blockedBundleIds, const QHash<QString, QString> &blockedAppNames,
                              qint64 stakedTokens, qint64 durationMinutes)
{
    // A running (or ended but unsettled) session is never replaced: its stake would go unsettled. A
    // session shorter than a minute would pay its bonus at once.
    if (m_hardSession || stakedTokens < 0 || durationMinutes < 1)
        return false;
    if (effectiveBalance() < stakedTokens)
        return false;
    const QDateTime now = Clock::current().now();
    const QDateTime endDate = addSecondsClamped(now, Saturating::multiply(durationMinutes, 60));

    emit changed();
    finishSoftSessionIfNeeded();

    const std::optional<QString> uid = MacAccountManager::shared()->linkedUid();
    const bool settlesViaServer = uid.has_value();
    if (!settlesViaServer)
        changeTokenBalance(Saturating::subtract(m_tokenBalance, stakedTokens));
    book(Saturating::subtract(0, stakedTokens), QStringLiteral("Hard Block commitment"),
         MacTokenTransaction::TxType::spent);

    HardBlockSession session;
    session.id = QUuid::createUuid();
    session.blockedBundleIds = blockedBundleIds;
    session.blockedAppNames = blockedAppNames;
    session.stakedTokens = stakedTokens;
    session.startDate = now;
    session.endDate = endDate;
    session.gracePeriodEnd = now.addSecs(settlesViaServer ? kServerGraceSeconds : kLocalGraceSeconds);
    session.settlesViaServer = settlesViaServer;
    session.uid = uid;
    setHardSession(session);
    setCurrentMode(FocusMode::hard);
    if (m_blockedAttempts != 0) {
        m_blockedAttempts = 0;
        emit blockedAttemptsChanged();
        emit changed();
    }

    if (settlesViaServer) {
        const qint64 plannedMinutes = session.startDate.secsTo(session.endDate) / 60;
        MacTokenSyncQueue::shared()->enqueue(
            sessionOp(MacTokenSyncQueue::Op::Kind::hardStart, session, stakedTokens, plannedMinutes));
    }

    hideBlockedApps(blockedBundleIds);
    saveState();
    HardModeWatchdog::installAgent();
    armHardTimer();
    return true;
}

void AppBlocker::completeHard()
{
    if (!m_hardSession)
        return;
    const HardBlockSession session = *m_hardSession;
    const qint64 stake = session.stakedTokens;
    const qint64 plannedMinutes = session.startDate.secsTo(session.endDate) / 60;
    const qint64 percent = session.settlesViaServer ? 0 : bonusPercent(plannedMinutes);
    const qint64 payout = Saturating::add(stake, bonusFor(stake, percent));

    if (session.settlesViaServer) {
        // The server pays the reward; here the stake only comes back into view.
        MacTokenSyncQueue::shared()->enqueue(sessionOp(MacTokenSyncQueue::Op::Kind::hardClaim, session, 0));
        book(stake, QStringLiteral("Hard Block refund"), MacTokenTransaction::TxType::refund);
    } else {
        changeTokenBalance(Saturating::add(m_tokenBalance, payout));
        book(payout, QStringLiteral("Hard Block reward"), MacTokenTransaction::TxType::earned);
    }
    endHardSession();
    HardCompleteSummary summary;
    summary.stake = stake;
    summary.earned = payout;
    summary.bonusPercent = percent;
    summary.duration = double(Saturating::multiply(plannedMinutes, 60));
    SessionSummaryWindowManager::shared()->showHard(summary);
}

void AppBlocker::surrenderHard()
{
    if (!m_hardSession)
        return;
    const HardBlockSession session = *m_hardSession;
    if (session.settlesViaServer)
        MacTokenSyncQueue::shared()->enqueue(sessionOp(MacTokenSyncQueue::Op::Kind::hardSurrender, session, 0));
    // The stake was booked as spent at the start; nothing more to book.
    endHardSession();
    SessionSummaryWindowManager::shared()->showSurrender(surrenderSummary(session, session.stakedTokens));
}

bool AppBlocker::cancelHardWithinGrace()
{
    if (!m_hardSession || !(Clock::current().now() < m_hardSession->gracePeriodEnd))
        return false;
    refundWithinGrace(*m_hardSession);
    return true;
}

void AppBlocker::refundWithinGrace(const HardBlockSession &session)
{
    if (session.settlesViaServer) {
        MacTokenSyncQueue::shared()->enqueue(
            sessionOp(MacTokenSyncQueue::Op::Kind::hardCancel, session, session.stakedTokens));
    } else {
        changeTokenBalance(Saturating::add(m_tokenBalance, session.stakedTokens));
    }
    book(session.stakedTokens, QStringLiteral("Hard Block refund"), MacTokenTransaction::TxType::refund);
    endHardSession();
}

void AppBlocker::endHardSession()
{
    setHardSession(std::nullopt);
    m_hardTimer.cancel();
    setCurrentMode(FocusMode::awareness);
    saveState();
    HardModeWatchdog::removeAgent();
}

void AppBlocker::armHardTimer()
{
    m_hardTimer.cancel();
    if (!m_hardSession)
        return;
    const auto remaining
        = std::chrono::milliseconds(std::max<qint64>(0, Clock::current().now().msecsTo(m_hardSession->endDate)));
    m_hardTimer = Scheduler::current().after(remaining, this, [this] { completeHard(); });
}

void AppBlocker::resyncHardTimerAfterWake()
{
    if (!m_hardSession)
        return;
    if (Clock::current().now() >= m_hardSession->endDate)
        completeHard();
    else
        armHardTimer();
}

void AppBlocker::instantReleaseHard(const QObject *context, InstantReleaseCompletion completion)
{
    const QPointer<const QObject> guard(context);
    const bool hadContext = context != nullptr;
    InstantReleaseCompletion deliver = [guard, hadContext, completion](const InstantReleaseResult &result) {
        if (hadContext && !guard)
            return;
        if (completion)
            completion(result);
    };

    if (!m_hardSession) {
        deliver({InstantReleaseResult::Kind::noActiveSession});
        return;
    }
    const HardBlockSession session = *m_hardSession;
    if (session.settlesViaServer) {
        instantReleaseViaServer(session, std::move(deliver));
        return;
    }

    UserDefaults *defaults = UserDefaults::standard();
    const double now = Clock::current().nowSeconds();
    // A time no clock can show would hold the release back for ever.
    const auto readTime = [](const QVariant &v) {
        const std::optional<double> seconds = UserDefaults::toDouble(v);
        return seconds && *seconds >= 0 && *seconds <= kLatestInstantReleaseSeconds ? seconds : std::nullopt;
    };
    const double lastUsed
        = defaults->load<double>(instantReleaseLastUsedKey, readTime, QStringLiteral("0 (never used)")).value_or(0);
    if (lastUsed > 0 && now - lastUsed < kInstantReleaseCooldownSeconds) {
        deliver(InstantReleaseResult::cooldown(lastUsed + kInstantReleaseCooldownSeconds, QStringLiteral("weekly")));
        return;
    }
    if (m_tokenBalance < session.stakedTokens) {
        deliver({InstantReleaseResult::Kind::insufficientBalance});
        return;
    }
    changeTokenBalance(Saturating::subtract(m_tokenBalance, session.stakedTokens));
    defaults->set(instantReleaseLastUsedKey, now);
    finishInstantRelease(session);
    deliver({InstantReleaseResult::Kind::success});
}

void AppBlocker::instantReleaseViaServer(const HardBlockSession &session, InstantReleaseCompletion deliver)
{
    // The server keeps the weekly quota and the balance of a linked account: nothing is checked here.
    QJsonObject payload;
    payload.insert(QStringLiteral("sessionId"), JsonCoding::encodeUuid(session.id));
    MacAccountManager::callAuthedFunction(
        QStringLiteral("consumeInstantReleaseFromMac"), payload, this,
        [this, session, deliver](const CloudResult<QJsonObject> &answer) {
            instantReleaseAnswered(session, answer.ok() ? std::optional(answer.value()) : std::nullopt, deliver);
        });
}

void AppBlocker::instantReleaseAnswered(const HardBlockSession &session, const std::optional<QJsonObject> &answer,
                                        const InstantReleaseCompletion &deliver)
{
    if (!answer) {
        deliver({InstantReleaseResult::Kind::networkError});
        return;
    }
    if (answer->value(QStringLiteral("success")).toBool(false)) {
        finishInstantRelease(session);
        deliver({InstantReleaseResult::Kind::success});
        return;
    }
    const QJsonValue reasonValue = answer->value(QStringLiteral("reason"));
    const QString reason = reasonValue.isString() ? reasonValue.toString() : QStringLiteral("server_error");
    if (reason == QLatin1String("cooldown")) {
        const QJsonValue availableAt = answer->value(QStringLiteral("availableAt"));
        const QJsonValue level = answer->value(QStringLiteral("level"));
        deliver(InstantReleaseResult::cooldown(availableAt.isDouble() ? availableAt.toDouble() : 0,
                                               level.isString() ? level.toString() : QStringLiteral("weekly")));
    } else if (reason == QLatin1String("disabled")) {
        deliver({InstantReleaseResult::Kind::disabled});
    } else if (reason == QLatin1String("insufficient_balance")) {
        deliver({InstantReleaseResult::Kind::insufficientBalance});
    } else if (reason == QLatin1String("session_not_active") || reason == QLatin1String("already_released")
               || reason == QLatin1String("session_not_found")) {
        deliver({InstantReleaseResult::Kind::noActiveSession});
    } else {
        deliver(InstantReleaseResult::failed(reason));
    }
}

void AppBlocker::finishInstantRelease(const HardBlockSession &session)
{
    // The server took the fee for the session it was asked about, whatever happened here meanwhile.
    book(Saturating::subtract(0, session.stakedTokens), QStringLiteral("Instant release fee"),
         MacTokenTransaction::TxType::spent);
    // Its answer may come after that session ended (and another began): nothing else is ended or
    // summed up then.
    if (!m_hardSession || m_hardSession->id != session.id)
        return;
    endHardSession();
    SessionSummaryWindowManager::shared()->showSurrender(
        surrenderSummary(session, Saturating::multiply(session.stakedTokens, 2)));
}

void AppBlocker::serverRejectedSpend(qint64 amount, const QString &reason)
{
    Log::system(QStringLiteral("TamsoMac: spend of %1 rejected by server: %2").arg(QString::number(amount), reason));
    if (reason == QLatin1String("insufficient_balance")) {
        showNotification(
            notificationTitle,
            QStringLiteral("Couldn't charge %1 tokens for that unlock \u2014 your balance was too low.").arg(amount));
    }
}

void AppBlocker::serverRejectedHardStart(const QString &sessionId, const QString &reason)
{
    const std::optional<QUuid> rejected = JsonCoding::decodeUuid(sessionId);
    if (!m_hardSession || !rejected || *rejected != m_hardSession->id)
        return;
    Log::system(QStringLiteral("TamsoMac: hard session %1 rejected by server: %2").arg(sessionId, reason));
    book(m_hardSession->stakedTokens, QStringLiteral("Hard Block refund"), MacTokenTransaction::TxType::refund);
    endHardSession();
    showNotification(notificationTitle,
                     QStringLiteral("Your hard session couldn't start \u2014 check your token balance on your phone."));
}

void AppBlocker::serverRejectedCancel(qint64 amount)
{
    Log::system(QStringLiteral("TamsoMac: hard cancel arrived past the server grace window \u2014 stake of %1 lost")
                    .arg(amount));
    book(Saturating::subtract(0, amount), QStringLiteral("Hard Block lost"), MacTokenTransaction::TxType::spent);
    showNotification(notificationTitle,
                     QStringLiteral("The cancel didn't reach the server within the grace window \u2014 your stake was "
                                    "lost."));
}

qint64 AppBlocker::hardBonusPercent(qint64 plannedMinutes)
{
    return bonusPercent(plannedMinutes);
}

qint64 AppBlocker::hardPayout(qint64 stake, qint64 bonusPercent)
{
    return Saturating::add(stake, bonusFor(stake, bonusPercent));
}

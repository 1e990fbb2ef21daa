#include "TamsoMac/Core/MacTokenSyncQueue.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "cloud/CloudError.h"
#include "cloud/CloudResult.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace {

using Kind = MacTokenSyncQueue::Op::Kind;
using Settlement = MacTokenSyncQueue::Settlement;

const QString kServerError = QStringLiteral("server_error");

} // namespace

QJsonObject MacTokenSyncQueue::Op::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("kind"), rawValue(kind));
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("amount"), amount);
    json.insert(QStringLiteral("description"), description);
    json.insert(QStringLiteral("durationMin"), durationMin);
    json.insert(QStringLiteral("createdAt"), JsonCoding::encodeDate(createdAt));
    if (uid)
        json.insert(QStringLiteral("uid"), *uid);
    if (refusals > 0)
        json.insert(QStringLiteral("refusals"), refusals);
    return json;
}

std::optional<MacTokenSyncQueue::Op> MacTokenSyncQueue::Op::fromJson(const QJsonObject &json)
{
    JsonReader reader(json);
    Op op;
    const auto kind = kindFromRawValue(reader.required<QString>(QStringLiteral("kind")));
    op.id = reader.required<QString>(QStringLiteral("id"));
    op.amount = reader.required<qint64>(QStringLiteral("amount"));
    op.description = reader.required<QString>(QStringLiteral("description"));
    op.durationMin = reader.required<qint64>(QStringLiteral("durationMin"));
    op.createdAt = reader.required<QDateTime>(QStringLiteral("createdAt"));
    op.uid = reader.optional<QString>(QStringLiteral("uid"));
    op.refusals = reader.optional<qint64>(QStringLiteral("refusals")).value_or(0);
    if (!reader.ok() || !kind)
        return std::nullopt;
    op.kind = *kind;
    return op;
}

MacTokenSyncQueue::MacTokenSyncQueue()
{
    load();
    m_timer = Scheduler::current().every(kPassInterval, this, [this] {
        processSoon();
        // A mirror read that failed is asked for again: the settled debits wait for one.
        if (!m_settled.isEmpty()) {
            const quint64 read = MacAccountManager::shared()->readMirrorNow();
            for (SettledDebit &settled : m_settled)
                settled.mirrorRead = read;
            forgetMirrored();
        }
    });
    connect(&Platform::workspace(), &Workspace::didWake, this, [this] {
        stopBackingOff();
        processSoon();
    });
    processSoon();
}

MacTokenSyncQueue::~MacTokenSyncQueue()
{
    m_call.cancel();
    m_timer.cancel();
    m_retry.cancel();
}

MacTokenSyncQueue *MacTokenSyncQueue::shared()
{
    return SharedInstances::get<MacTokenSyncQueue>();
}

QString MacTokenSyncQueue::rawValue(Op::Kind kind)
{
    switch (kind) {
    case Op::Kind::spend:
        return QStringLiteral("spend");
    case Op::Kind::hardStart:
        return QStringLiteral("hardStart");
    case Op::Kind::hardClaim:
        return QStringLiteral("hardClaim");
    case Op::Kind::hardCancel:
        return QStringLiteral("hardCancel");
    case Op::Kind::hardSurrender:
        return QStringLiteral("hardSurrender");
    }
    return {};
}

std::optional<MacTokenSyncQueue::Op::Kind> MacTokenSyncQueue::kindFromRawValue(const QString &text)
{
    for (const Op::Kind kind :
         {Op::Kind::spend, Op::Kind::hardStart, Op::Kind::hardClaim, Op::Kind::hardCancel, Op::Kind::hardSurrender}) {
        if (rawValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

bool MacTokenSyncQueue::countsAsPendingDebit(Op::Kind kind)
{
    return kind == Op::Kind::spend || kind == Op::Kind::hardStart;
}

bool MacTokenSyncQueue::isFinalHardStartRefusal(const QString &reason)
{
    static const QStringList reasons {
        QStringLiteral("insufficient_balance"), QStringLiteral("not_mac_linked"),
        QStringLiteral("user_not_found"),       QStringLiteral("invalid_stake"),
        QStringLiteral("invalid_duration"),     QStringLiteral("invalid_session_id"),
    };
    return reasons.contains(reason);
}

void MacTokenSyncQueue::enqueue(Op op)
{
    if (!op.uid)
        op.uid = MacAccountManager::shared()->linkedUid();
    m_ops.append(std::move(op));
    persist();
    processSoon();
}

qint64 MacTokenSyncQueue::pendingDebitTotal(const std::optional<QString> &uid) const
{
    if (!uid)
        return 0;
    qint64 total = 0;
    for (const Op &op : m_ops) {
        if (op.uid == uid && countsAsPendingDebit(op.kind))
            total = Saturating::add(total, op.amount);
    }
    const quint64 answered = MacAccountManager::shared()->answeredMirrorRead();
    for (const SettledDebit &settled : m_settled) {
        if (settled.uid == *uid && answered < settled.mirrorRead)
            total = Saturating::add(total, settled.amount);
    }
    return total;
}

void MacTokenSyncQueue::rememberSettled(const Op &op)
{
    if (!op.uid || !countsAsPendingDebit(op.kind) || op.amount <= 0)
        return;
    // The operation leaves the outbox now, but the mirror may show the balance from before it for up
    // to a poll interval: it goes on counting until a read made from here on has answered.
    MacAccountManager *account = MacAccountManager::shared();
    const quint64 read = account->readMirrorNow();
    if (read == 0)
        return;
    m_settled.append({*op.uid, op.amount, read});
    connect(account, &MacAccountManager::mirrorChanged, this, &MacTokenSyncQueue::forgetMirrored, Qt::UniqueConnection);
}

void MacTokenSyncQueue::forgetMirrored()
{
    const quint64 answered = MacAccountManager::shared()->answeredMirrorRead();
    const std::optional<QString> linked = MacAccountManager::shared()->linkedUid();
    const qsizetype removed = m_settled.removeIf([answered, &linked](const SettledDebit &settled) {
        return settled.mirrorRead == 0 || answered >= settled.mirrorRead || settled.uid != linked;
    });
    if (removed > 0)
        emit opsChanged();
}

void MacTokenSyncQueue::load()
{
    // Operation by operation: one damaged entry must not cost the spends and stakes around it.
    const auto decodeOps = [](const QVariant &stored) -> std::optional<QList<Op>> {
        const std::optional<QByteArray> data = UserDefaults::toData(stored);
        if (!data)
            return std::nullopt;
        return JsonCoding::decodeEach<Op>(*data, &Op::fromJson, [](qsizetype i) {
            Log::system(QStringLiteral("TamsoMac: Skipped unreadable token outbox entry %1").arg(i));
        });
    };
    // A value that cannot be read is left as it is until the next store replaces it.
    if (auto ops = UserDefaults::standard()->load<QList<Op>>(storageKey, decodeOps, QStringLiteral("an empty outbox")))
        m_ops = std::move(*ops);
}

void MacTokenSyncQueue::persist()
{
    QJsonArray array;
    for (const Op &op : std::as_const(m_ops))
        array.append(op.toJson());
    UserDefaults::standard()->set(storageKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
    emit opsChanged();
}

void MacTokenSyncQueue::processSoon()
{
    Scheduler::current().post(this, [this] {
        // A server that is away is not asked again before its retry is due, whatever asks.
        if (!m_retry.isActive())
            startPass();
    });
}

void MacTokenSyncQueue::startPass()
{
    if (m_processing || m_ops.isEmpty())
        return;
    m_processing = true;
    m_deferBudget = m_ops.size();
    runPass();
}

void MacTokenSyncQueue::runPass()
{
    while (true) {
        if (m_ops.isEmpty()) {
            endPass();
            return;
        }
        const Op head = m_ops.first();
        const std::optional<Settlement> local = settleLocally(head);
        if (!local) {
            callOp(head, [this, head](Settlement settlement) {
                if (apply(head, settlement))
                    runPass();
            });
            return;
        }
        if (!apply(head, *local))
            return;
    }
}

void MacTokenSyncQueue::endPass()
{
    m_processing = false;
}

void MacTokenSyncQueue::backOff()
{
    m_retryDelay = m_retryDelay.count() == 0 ? kPassInterval : std::min(m_retryDelay * 2, kMaxRetryDelay);
    m_retry.cancel();
    m_retry = Scheduler::current().after(m_retryDelay, this, [this] { startPass(); });
}

void MacTokenSyncQueue::stopBackingOff()
{
    m_retryDelay = std::chrono::seconds(0);
    m_retry.cancel();
}

bool MacTokenSyncQueue::apply(const Op &settled, Settlement settlement)
{
    switch (settlement) {
    case Settlement::done:
        // Only a pass removes or reorders operations, so the head is still the one just settled.
        if (!m_ops.isEmpty() && m_ops.first().id == settled.id && m_ops.first().kind == settled.kind) {
            m_ops.removeFirst();
            persist();
        }
        return true;
    case Settlement::stop:
        endPass();
        return false;
    case Settlement::unreachable:
        endPass();
        backOff();
        return false;
    case Settlement::defer:
        if (m_deferBudget <= 0 || m_ops.size() < 2) {
            endPass();
            return false;
        }
        --m_deferBudget;
        m_ops.move(0, m_ops.size() - 1);
        persist();
        return true;
    }
    return false;
}

std::optional<Settlement> MacTokenSyncQueue::settleLocally(const Op &op)
{
    if (!op.uid) {
        Log::system(QStringLiteral("TamsoMac op[%1] dropped: legacy op without uid").arg(op.id));
        return Settlement::done;
    }
    const std::optional<QString> linked = MacAccountManager::shared()->linkedUid();
    if (!linked)
        return Settlement::stop;
    if (*op.uid != *linked) {
        Log::system(QStringLiteral("TamsoMac op[%1] dropped: uid mismatch").arg(op.id));
        return Settlement::done;
    }
    return std::nullopt;
}

void MacTokenSyncQueue::callOp(const Op &op, SettleCallback done)
{
    m_call = MacAccountManager::callAuthedFunction(
        functionName(op.kind), payload(op), this, [this, op, done](const CloudResult<QJsonObject> &result) {
            const Settlement settlement = result ? settleAnswer(op, result.value()) : settleFailure(op, result.error());
            if (settlement != Settlement::unreachable)
                stopBackingOff();
            done(settlement);
        });
}

QString MacTokenSyncQueue::functionName(Op::Kind kind)
{
    switch (kind) {
    case Op::Kind::spend:
        return QStringLiteral("spendTokensFromMac");
    case Op::Kind::hardStart:
        return QStringLiteral("startHardBlockSessionFromMac");
    case Op::Kind::hardClaim:
        return QStringLiteral("claimHardBlockRewardFromMac");
    case Op::Kind::hardCancel:
        return QStringLiteral("cancelHardBlockSessionFromMac");
    case Op::Kind::hardSurrender:
        return QStringLiteral("surrenderHardBlockSessionFromMac");
    }
    return {};
}

QJsonObject MacTokenSyncQueue::payload(const Op &op)
{
    switch (op.kind) {
    case Op::Kind::spend:
        return {{QStringLiteral("amount"), op.amount},
                {QStringLiteral("category"), QStringLiteral("mac_unlock")},
                {QStringLiteral("description"), op.description},
                {QStringLiteral("idempotencyKey"), op.id}};
    case Op::Kind::hardStart:
        return {{QStringLiteral("sessionId"), op.id},
                {QStringLiteral("stakedTokens"), op.amount},
                {QStringLiteral("durationMin"), op.durationMin},
                {QStringLiteral("startedAt"), double(op.createdAt.toMSecsSinceEpoch()) / 1000.0}};
    case Op::Kind::hardClaim:
    case Op::Kind::hardCancel:
    case Op::Kind::hardSurrender:
        return {{QStringLiteral("sessionId"), op.id}};
    }
    return {};
}

void MacTokenSyncQueue::logLine(const Op &op, const QString &outcome)
{
    // Log::system keeps the line one line whatever the server's reason holds.
    Log::system(QStringLiteral("TamsoMac %1[%2] %3").arg(rawValue(op.kind), op.id, outcome));
}

Settlement MacTokenSyncQueue::settleAnswer(const Op &op, const QJsonObject &result)
{
    const bool success = result.value(QLatin1String("success")) == QJsonValue(true);
    const QJsonValue reasonValue = result.value(QLatin1String("reason"));
    const QString reason = reasonValue.isString() ? reasonValue.toString() : QString();
    if (success) {
        rememberSettled(op);
        return Settlement::done;
    }
    if (reason == kServerError)
        return Settlement::unreachable;

    AppBlocker *blocker = AppBlocker::shared();
    switch (op.kind) {
    case Op::Kind::spend: {
        logLine(op, QStringLiteral("rejected: ") + reason);
        const double age = double(op.createdAt.msecsTo(Clock::current().now())) / 1000.0;
        if (reason == QLatin1String("insufficient_balance") && age < double(kRejectionNoticeSeconds))
            blocker->serverRejectedSpend(op.amount, reason);
        return Settlement::done;
    }
    case Op::Kind::hardStart:
        if (isFinalHardStartRefusal(reason)) {
            blocker->serverRejectedHardStart(op.id, reason);
            return Settlement::done;
        }
        // Only a refusal that names its reason counts toward the limit; an answer without one may be
        // a server that is only half there.
        if (reason.isEmpty())
            return Settlement::unreachable;
        return refusedForGood(op, reason, reason);
    case Op::Kind::hardClaim:
        if (reason == QLatin1String("not_expired_yet"))
            return Settlement::defer;
        logLine(op, QStringLiteral("rejected: ") + reason);
        return Settlement::done;
    case Op::Kind::hardCancel:
        if (reason == QLatin1String("grace_window_expired")) {
            if (op.amount > 0)
                blocker->serverRejectedCancel(op.amount);
            Op surrender;
            surrender.kind = Op::Kind::hardSurrender;
            surrender.id = op.id;
            surrender.uid = op.uid;
            surrender.createdAt = Clock::current().now();
            enqueue(surrender);
            return Settlement::done;
        }
        logLine(op, QStringLiteral("rejected: ") + reason);
        return Settlement::done;
    case Op::Kind::hardSurrender:
        logLine(op, QStringLiteral("rejected: ") + reason);
        return Settlement::done;
    }
    return Settlement::stop;
}

Settlement MacTokenSyncQueue::settleFailure(const Op &, const CloudError &)
{
    // No answer that names a refusal: the server was not reachable as it should be (no network, a
    // time-out, a busy server, a function not deployed for a while, a proxy's page). The operation
    // stays at the head and is tried again, later each time; dropping it could leave the server with
    // a stake the ledger says was refunded.
    return Settlement::unreachable;
}

Settlement MacTokenSyncQueue::refusedForGood(const Op &op, const QString &reason, const QString &cause)
{
    const qint64 refusals = op.refusals + 1;
    if (refusals < kMaxRefusals) {
        if (!m_ops.isEmpty() && m_ops.first().id == op.id && m_ops.first().kind == op.kind) {
            m_ops.first().refusals = refusals;
            persist();
        }
        return Settlement::stop;
    }
    logLine(op, QStringLiteral("dropped: refused %1 times (%2)").arg(refusals).arg(cause));
    // The session that the server never started is undone here, as after a final refusal.
    if (op.kind == Op::Kind::hardStart)
        AppBlocker::shared()->serverRejectedHardStart(op.id, reason);
    return Settlement::done;
}

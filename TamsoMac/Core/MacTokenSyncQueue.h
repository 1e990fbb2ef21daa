#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "cloud/CloudCall.h"
#include "platform/Scheduler.h"

class CloudError;

// The outbox of token operations that a linked account's server settles: the spends of soft unlocks
// and the events of server-settled hard sessions. Operations are delivered to their cloud functions
// one at a time, head first, and kept in the user defaults until the server's answer settles them, so
// a restart, a night asleep or a lost network loses nothing. Until an operation is settled its spend
// or stake counts against the balance the screens show.
//
// A pass runs at creation, on each new operation, every 30 seconds and on waking. While the server
// cannot be reached, passes wait longer after each failed try instead (30 seconds, doubling up to five
// minutes), until an answer arrives or the machine wakes. Everything happens on the main thread: the
// network call is the only wait, and nobody waits for it.
class MacTokenSyncQueue final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacTokenSyncQueue)

public:
    struct Op
    {
        enum class Kind { spend, hardStart, hardClaim, hardCancel, hardSurrender };

        Kind kind = Kind::spend;
        // A spend's idempotency key, or the hard session's id (the kinds of one session share it).
        QString id;
        qint64 amount = 0;
        QString description;
        qint64 durationMin = 0;
        QDateTime createdAt;
        // The account the operation belongs to.
        std::optional<QString> uid;
        // How often the server has refused it in a way that no retry changes (kept with it, so the
        // count survives restarts).
        qint64 refusals = 0;

        bool operator==(const Op &other) const = default;

        QJsonObject toJson() const;
        // None when a required key is missing or of the wrong type, or the kind is unknown.
        static std::optional<Op> fromJson(const QJsonObject &json);
    };

    // What became of the operation at the head.
    enum class Settlement {
        // Finished, accepted or dropped: it leaves the head.
        done,
        // It stays at the head and the pass ends.
        stop,
        // It moves behind the others, within the pass's budget.
        defer,
        // The server was not reachable: it stays at the head, and the next pass waits longer.
        unreachable,
    };

    static inline const QString storageKey = QStringLiteral("TamsoMac_TokenSyncQueue");
    static constexpr std::chrono::seconds kPassInterval {30};
    // The longest wait between tries while the server cannot be reached.
    static constexpr std::chrono::seconds kMaxRetryDelay {300};
    // A spend refused for its balance is told to the user only while the unlock is still fresh.
    static constexpr qint64 kRejectionNoticeSeconds = 300;
    // Refusals that no retry changes (an unknown reason for a start, a request the server cannot
    // take) end an operation's tries after this many, so it cannot hold up the queue for good.
    static constexpr qint64 kMaxRefusals = 10;

    MacTokenSyncQueue();
    ~MacTokenSyncQueue() override;
    static MacTokenSyncQueue *shared();

    // The stored form of a kind: "spend", "hardStart", "hardClaim", "hardCancel", "hardSurrender".
    static QString rawValue(Op::Kind kind);
    static std::optional<Op::Kind> kindFromRawValue(const QString &text);
    // Spends and hard starts take tokens until the server settles them; the other kinds take none.
    static bool countsAsPendingDebit(Op::Kind kind);
    // The refusals of a hard start that are final and undo the session on this computer.
    static bool isFinalHardStartRefusal(const QString &reason);

    // Appends at the tail, stores the list and asks for a pass. An operation without an account takes
    // the linked one (which may be none).
    void enqueue(Op op);
    // What the queued spends and hard starts of this account still take; 0 for no account.
    qint64 pendingDebitTotal(const std::optional<QString> &uid) const;
    // Asks for a pass on a later turn; nothing happens while one runs, nothing is queued or the
    // server was not reachable and its retry is not due yet.
    void processSoon();

    // Head first.
    const QList<Op> &ops() const { return m_ops; }
    bool isProcessing() const { return m_processing; }

signals:
    // The queued operations changed, and with them what pendingDebitTotal() answers.
    void opsChanged();

private:
    using SettleCallback = std::function<void(Settlement)>;

    // A spend or stake the server has settled, counted until the account mirror shows a read made
    // after it: until then the mirror may still hold the balance from before.
    struct SettledDebit
    {
        QString uid;
        qint64 amount = 0;
        quint64 mirrorRead = 0;
    };

    void rememberSettled(const Op &op);
    void forgetMirrored();

    void load();
    void persist();

    // The pass: settles the head until an operation must wait for the network, then goes on when the
    // answer comes.
    void startPass();
    void runPass();
    void endPass();
    // After a try that did not reach the server: no pass before the next, longer retry delay.
    void backOff();
    // An answer came, or the machine woke (perhaps on another network): passes run as usual again.
    void stopBackingOff();
    // False when the pass waits for an answer that will continue it.
    bool apply(const Op &settled, Settlement settlement);
    // A settlement known without the network, or none when the server has to be asked.
    std::optional<Settlement> settleLocally(const Op &op);
    void callOp(const Op &op, SettleCallback done);
    Settlement settleAnswer(const Op &op, const QJsonObject &result);
    Settlement settleFailure(const Op &op, const CloudError &error);
    // Counts a refusal that retrying will not change; the last allowed one drops the operation.
    Settlement refusedForGood(const Op &op, const QString &reason, const QString &cause);

    static QString functionName(Op::Kind kind);
    static QJsonObject payload(const Op &op);
    static void logLine(const Op &op, const QString &outcome);

    QList<Op> m_ops;
    QList<SettledDebit> m_settled;
    bool m_processing = false;
    qsizetype m_deferBudget = 0;
    CloudCall m_call;
    ScheduledTask m_timer;
    // Zero while the server answers; otherwise the wait before the pending retry.
    std::chrono::seconds m_retryDelay {0};
    ScheduledTask m_retry;
};

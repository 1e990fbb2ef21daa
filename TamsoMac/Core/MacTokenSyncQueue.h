#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The outbox of token operations that a linked account's server settles: the spends of soft unlocks
// and the events of server-settled hard sessions. Until an operation is settled its spend or stake
// counts against the balance the screens show.
//
// For now the list lives in memory only; delivery to the cloud functions, the stored list and the
// retry triggers belong to the outbox proper and are added to this class.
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

        bool operator==(const Op &other) const = default;
    };

    MacTokenSyncQueue();
    static MacTokenSyncQueue *shared();

    // The stored form of a kind: "spend", "hardStart", "hardClaim", "hardCancel", "hardSurrender".
    static QString rawValue(Op::Kind kind);
    static std::optional<Op::Kind> kindFromRawValue(const QString &text);
    // Spends and hard starts take tokens until the server settles them; the other kinds take none.
    static bool countsAsPendingDebit(Op::Kind kind);

    // Appends at the tail. An operation without an account takes the linked one (which may be none).
    void enqueue(Op op);
    // What the queued spends and hard starts of this account still take; 0 for no account.
    qint64 pendingDebitTotal(const std::optional<QString> &uid) const;

    // Head first.
    const QList<Op> &ops() const { return m_ops; }

private:
    QList<Op> m_ops;
};

#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "TamsoMac/Models/MacTokenTransaction.h"

// The local history of token movements, oldest first: every claim, spend, stake, reward, refund and
// fee booked on this computer. It keeps no balance; the blocker does, and books each change here.
class TokenLedger final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TokenLedger)

public:
    const QString storageKey = QStringLiteral("TamsoMac_TokenLedger");
    static constexpr qsizetype maxEntries = 1000;

    // Loads the stored ledger.
    TokenLedger();
    static TokenLedger *shared();

    const QList<MacTokenTransaction> &transactions() const { return m_transactions; }
    // Whether a ledger was ever stored: found at start (readable or not) or written since. Only a balance
    // from before the ledger existed has none.
    bool wasStored() const { return m_wasStored; }

    // Books one movement now, with the linked account if any, and stores the whole ledger. An amount
    // of 0 books nothing. Beyond maxEntries the oldest entries are dropped.
    void record(qint64 amount, const QString &description, const QString &category, MacTokenTransaction::TxType type);

signals:
    void transactionsChanged();

private:
    void load();
    void save();
    // Keeps the stored ledger in a file of its own and stores an empty one in its place (*keptAside
    // tells whether it could); says what the ledger goes on with, for the log.
    QString keepStoredLedgerAside(const QString &goingOnWith, bool *keptAside = nullptr);

    QList<MacTokenTransaction> m_transactions;
    bool m_wasStored = false;
};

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

    // Books one movement now, with the linked account if any, and stores the whole ledger. An amount
    // of 0 books nothing. Beyond maxEntries the oldest entries are dropped.
    void record(qint64 amount, const QString &description, const QString &category, MacTokenTransaction::TxType type);

signals:
    void transactionsChanged();

private:
    void load();
    void save();

    QList<MacTokenTransaction> m_transactions;
};

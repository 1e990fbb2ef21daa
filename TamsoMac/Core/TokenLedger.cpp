#include "TamsoMac/Core/TokenLedger.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

TokenLedger::TokenLedger()
{
    load();
}

TokenLedger *TokenLedger::shared()
{
    return SharedInstances::get<TokenLedger>();
}

void TokenLedger::record(qint64 amount, const QString &description, const QString &category,
                         MacTokenTransaction::TxType type)
{
    if (amount == 0)
        return;
    MacTokenTransaction entry;
    entry.id = QUuid::createUuid();
    entry.date = Clock::current().now();
    entry.amount = amount;
    entry.description = description;
    entry.category = category;
    entry.type = type;
    entry.uid = MacAccountManager::shared()->linkedUid();
    m_transactions.append(entry);
    if (m_transactions.size() > maxEntries)
        m_transactions.remove(0, m_transactions.size() - maxEntries);
    save();
    emit transactionsChanged();
}

void TokenLedger::load()
{
    UserDefaults *defaults = UserDefaults::standard();
    m_wasStored = defaults->contains(storageKey) || defaults->holdsUnreadable(storageKey);
    // Entry by entry: one damaged entry must not cost the whole history.
    bool skipped = false;
    const auto decodeLedger = [&skipped](const QVariant &stored) -> std::optional<QList<MacTokenTransaction>> {
        const std::optional<QByteArray> data = UserDefaults::toData(stored);
        if (!data)
            return std::nullopt;
        return JsonCoding::decodeEach<MacTokenTransaction>(
            *data, &MacTokenTransaction::fromJson, [&skipped](qsizetype i) {
                Log::system(QStringLiteral("TamsoMac: Skipped unreadable token ledger entry %1").arg(i));
                skipped = true;
            });
    };
    // The history is nowhere else: what cannot be read is kept, never written over.
    const auto entries = defaults->load<QList<MacTokenTransaction>>(
        storageKey, decodeLedger, [this] { return keepStoredLedgerAside(QStringLiteral("an empty history")); });
    if (!entries)
        return;
    m_transactions = *entries;
    if (skipped) {
        bool keptAside = false;
        Log::system(QStringLiteral("TamsoMac: Token ledger read in part; kept ")
                    + keepStoredLedgerAside(QStringLiteral("the readable entries"), &keptAside));
        if (keptAside)
            save();
    }
}

QString TokenLedger::keepStoredLedgerAside(const QString &goingOnWith, bool *keptAside)
{
    UserDefaults *defaults = UserDefaults::standard();
    QString error;
    const QString aside = defaults->keepAside(storageKey, &error);
    if (keptAside)
        *keptAside = !aside.isEmpty();
    if (aside.isEmpty()) {
        // Left where it is: the next entry booked replaces it, which beats losing the bookings.
        return goingOnWith + QStringLiteral(", the stored ledger could not be copied (") + error + u')';
    }
    // An empty ledger stays stored, so that no later start takes the balance for one from before the
    // ledger existed.
    defaults->set(storageKey, QByteArray("[]"));
    return goingOnWith + QStringLiteral(", the stored ledger kept as ") + aside;
}

void TokenLedger::save()
{
    QJsonArray array;
    for (const MacTokenTransaction &entry : std::as_const(m_transactions))
        array.append(entry.toJson());
    UserDefaults::standard()->set(storageKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
    m_wasStored = true;
}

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
    const auto data = UserDefaults::standard()->data(storageKey);
    if (!data)
        return;
    // Entry by entry: one damaged entry must not cost the whole history.
    auto entries = JsonCoding::decodeEach<MacTokenTransaction>(*data, &MacTokenTransaction::fromJson, [](qsizetype i) {
        Log::system(QStringLiteral("TamsoMac: Skipped unreadable token ledger entry %1").arg(i));
    });
    if (!entries) {
        Log::system(QStringLiteral("TamsoMac: Token ledger unreadable, starting empty"));
        return;
    }
    m_transactions = std::move(*entries);
}

void TokenLedger::save()
{
    QJsonArray array;
    for (const MacTokenTransaction &entry : std::as_const(m_transactions))
        array.append(entry.toJson());
    UserDefaults::standard()->set(storageKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// One token movement: booked locally by the ledger, or read from the linked phone account's recent
// transactions by the account mirror.
struct MacTokenTransaction
{
    enum class TxType { earned, spent, bonus, refund };

    QUuid id;
    QDateTime date;
    // Positive for credits, negative for debits.
    qint64 amount = 0;
    QString description;
    QString category;
    TxType type = TxType::earned;
    // The linked account at the time of booking; none when unlinked and in mirrored entries.
    std::optional<QString> uid;

    bool operator==(const MacTokenTransaction &other) const = default;

    // The stored form of a type: "earned", "spent", "bonus", "refund".
    static QString rawValue(TxType type);
    // Exactly those four texts (case-sensitive); none for any other.
    static std::optional<TxType> txTypeFromRawValue(const QString &text);

    // "uid" is left out when there is none.
    QJsonObject toJson() const;
    // Every key but "uid" is required; "uid" may be missing or null; unknown keys are ignored.
    static std::optional<MacTokenTransaction> fromJson(const QJsonObject &json);
};

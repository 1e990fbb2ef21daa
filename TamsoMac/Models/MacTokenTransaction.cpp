#include "TamsoMac/Models/MacTokenTransaction.h"

#include "TamsoMac/Helpers/JsonCoding.h"

QString MacTokenTransaction::rawValue(TxType type)
{
    switch (type) {
    case TxType::earned:
        return QStringLiteral("earned");
    case TxType::spent:
        return QStringLiteral("spent");
    case TxType::bonus:
        return QStringLiteral("bonus");
    case TxType::refund:
        return QStringLiteral("refund");
    }
    return {};
}

std::optional<MacTokenTransaction::TxType> MacTokenTransaction::txTypeFromRawValue(const QString &text)
{
    for (const TxType type : { TxType::earned, TxType::spent, TxType::bonus, TxType::refund }) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}

QJsonObject MacTokenTransaction::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), JsonCoding::encodeUuid(id));
    json.insert(QStringLiteral("date"), JsonCoding::encodeDate(date));
    json.insert(QStringLiteral("amount"), amount);
    json.insert(QStringLiteral("description"), description);
    json.insert(QStringLiteral("category"), category);
    json.insert(QStringLiteral("type"), rawValue(type));
    if (uid)
        json.insert(QStringLiteral("uid"), *uid);
    return json;
}

std::optional<MacTokenTransaction> MacTokenTransaction::fromJson(const QJsonObject &json)
{
    JsonReader reader(json);
    MacTokenTransaction transaction;
    transaction.id = reader.required<QUuid>(QStringLiteral("id"));
    transaction.date = reader.required<QDateTime>(QStringLiteral("date"));
    transaction.amount = reader.required<qint64>(QStringLiteral("amount"));
    transaction.description = reader.required<QString>(QStringLiteral("description"));
    transaction.category = reader.required<QString>(QStringLiteral("category"));
    const auto type = txTypeFromRawValue(reader.required<QString>(QStringLiteral("type")));
    transaction.uid = reader.optional<QString>(QStringLiteral("uid"));
    if (!reader.ok() || !type)
        return std::nullopt;
    transaction.type = *type;
    return transaction;
}

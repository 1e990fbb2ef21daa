#include "TamsoMac/Models/DayStreak.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

#include "TamsoMac/Helpers/JsonCoding.h"

QJsonObject DayStreak::toJson() const
{
    QList<qint64> bonuses(milestoneBonusesReceived.cbegin(), milestoneBonusesReceived.cend());
    std::sort(bonuses.begin(), bonuses.end());
    QJsonArray bonusArray;
    for (qint64 bonus : bonuses)
        bonusArray.append(bonus);

    QJsonObject json {
        {QStringLiteral("currentStreak"), currentStreak},
        {QStringLiteral("totalDaysClaimed"), totalDaysClaimed},
        {QStringLiteral("highestStreak"), highestStreak},
        {QStringLiteral("auraLevel"), auraLevel},
        {QStringLiteral("nextAuraProgress"), nextAuraProgress},
        {QStringLiteral("milestoneBonusesReceived"), bonusArray},
        {QStringLiteral("streakWasFrozen"), streakWasFrozen},
    };
    if (lastClaimDate)
        json.insert(QStringLiteral("lastClaimDate"), JsonCoding::encodeDate(*lastClaimDate));
    return json;
}

std::optional<DayStreak> DayStreak::fromJson(const QJsonObject &json)
{
    JsonReader reader(json);
    DayStreak streak;
    streak.currentStreak = reader.required<qint64>(QStringLiteral("currentStreak"));
    streak.lastClaimDate = reader.optional<QDateTime>(QStringLiteral("lastClaimDate"));
    streak.totalDaysClaimed = reader.required<qint64>(QStringLiteral("totalDaysClaimed"));
    streak.highestStreak = reader.required<qint64>(QStringLiteral("highestStreak"));
    streak.auraLevel = reader.required<qint64>(QStringLiteral("auraLevel"));
    streak.nextAuraProgress = reader.required<double>(QStringLiteral("nextAuraProgress"));
    const QJsonArray bonuses = reader.required<QJsonArray>(QStringLiteral("milestoneBonusesReceived"));
    streak.streakWasFrozen = reader.optional<bool>(QStringLiteral("streakWasFrozen")).value_or(false);
    if (!reader.ok())
        return std::nullopt;
    for (const QJsonValue &item : bonuses) {
        qint64 bonus = 0;
        if (!JsonCoding::decodeValue(item, bonus))
            return std::nullopt;
        streak.milestoneBonusesReceived.insert(bonus);
    }
    return streak;
}

QByteArray DayStreak::encode() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<DayStreak> DayStreak::decode(const QByteArray &data)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

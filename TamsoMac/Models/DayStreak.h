#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QSet>

#include <optional>

// The local record of daily claims. The stored JSON keeps three fields that nothing here changes
// (auraLevel, nextAuraProgress, milestoneBonusesReceived) so that they survive every rewrite.
struct DayStreak
{
    qint64 currentStreak = 0;
    // Start (local midnight) of the latest claimed day; none before the first claim.
    std::optional<QDateTime> lastClaimDate;
    qint64 totalDaysClaimed = 0;
    qint64 highestStreak = 0;
    qint64 auraLevel = 0;
    double nextAuraProgress = 0.0;
    QSet<qint64> milestoneBonusesReceived;
    // Set when a claim lands neither on the last claimed day nor on the day after; never cleared.
    bool streakWasFrozen = false;

    bool operator==(const DayStreak &other) const = default;

    QJsonObject toJson() const;
    // None when a required key is missing or any key holds the wrong type.
    static std::optional<DayStreak> fromJson(const QJsonObject &json);

    QByteArray encode() const;
    static std::optional<DayStreak> decode(const QByteArray &data);
};

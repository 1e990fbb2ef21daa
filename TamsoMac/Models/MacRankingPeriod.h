#pragma once

#include <QList>
#include <QString>

#include <optional>

// The span a leaderboard ranks, in the days of the phone's time zone.
enum class MacRankingPeriod {
    // Yesterday.
    day,
    // The 7 days ending today.
    week,
    // The 30 days ending today.
    month,
};

// "day", "week", "month".
QString rawValue(MacRankingPeriod period);
// Exactly those texts; none for any other.
std::optional<MacRankingPeriod> macRankingPeriodFromRawValue(const QString &rawValue);
// day, week, month.
const QList<MacRankingPeriod> &allMacRankingPeriods();

#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTimeZone>
#include <QVariantMap>

#include <functional>

#include "TamsoMac/Models/MacRankingEntry.h"
#include "TamsoMac/Models/MacRankingPeriod.h"
#include "cloud/CloudCall.h"

class QObject;

// The leaderboard of the linked user and the user's friends, ranked by the tokens each earned in a
// period counted in the days of the phone's time zone. Not live: each load reads the user documents
// afresh and keeps nothing afterwards.
class MacLeaderboardLoader
{
public:
    // The days a period covers: their keys "yyyy-MM-dd" oldest first, and the half-open span
    // [start, end) of time that they make up.
    struct Window
    {
        QStringList dateKeys;
        QDateTime start;
        QDateTime end;

        bool operator==(const Window &other) const = default;
    };

    using Completion = std::function<void(QList<MacRankingEntry>)>;

    MacLeaderboardLoader() = delete;

    // Ranks the user and the friends (without users blocked either way, those whose document cannot
    // be read, and those who opted out) by tokens earned in `period`, most first, rows without a
    // figure last, ties in the order user, then friends as listed. `completion` runs once on a later
    // turn, with an empty list when no account is linked or the user's own document cannot be read,
    // unless `context` (the caller, never null) is gone or the returned handle was cancelled first.
    // A screen cancels its earlier load when it starts another, so an older answer never replaces
    // the ranking of the period now chosen.
    static CloudCall load(MacRankingPeriod period, const QObject *context, Completion completion);

    static Window window(MacRankingPeriod period, const QTimeZone &timeZone, const QDateTime &referenceDate);

    // The phone's time zone, told by the user's earned claims: the phone books a day's claim at its
    // local midnight, so the latest one (to the nearest quarter hour) gives the offset. The system's
    // zone when the document has no such claim.
    static QTimeZone phoneTimeZone(const QVariantMap &data);
    // One user's row for a window: its profile, and the tokens it earned — from the transactions in
    // the window when there are any, else from the per-day summaries and usage of its days.
    static MacRankingEntry makeEntry(const QString &uid, const QVariantMap &data, const Window &window);
    // Most tokens first, rows without a figure last; equal rows keep their order.
    static void sortEntries(QList<MacRankingEntry> &entries);
};

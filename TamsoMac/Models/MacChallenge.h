#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A challenge of the linked phone account, read-only on the desktop: two users against each other
// (from "challenges") or a user against themselves (from "soloChallenges"). The texts of a document
// are kept as data; screens show them as plain text.
struct MacChallenge
{
    enum class Kind {
        // The creator against an opponent.
        p2p,
        // The creator alone; the creator fields hold the one side.
        solo,
    };
    // The user's result in a decided challenge.
    enum class Outcome { won, lost, draw };

    QString id;
    Kind kind = Kind::p2p;
    // "moreTokens", "lessScrollTime", "lessAppTime", "dontOpenApp", or whatever a newer phone sends.
    QString typeRaw;
    // "pending", "active", "completed", "expired", "forfeited", or another text that none of the
    // rules below recognise.
    QString status;
    // Tokens each side stakes.
    qint64 stake = 0;
    qint64 durationDays = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> startsAt;
    std::optional<QDateTime> endsAt;
    QString creatorUid;
    std::optional<QString> opponentUid;
    std::optional<QString> creatorName;
    std::optional<QString> opponentName;
    std::optional<QString> winnerUid;
    std::optional<bool> soloWon;
    std::optional<QString> appDisplayName;
    std::optional<double> creatorScore;
    std::optional<double> opponentScore;
    std::optional<QString> creatorScoreBucket;
    std::optional<QString> opponentScoreBucket;
    std::optional<QDateTime> creatorOpenedAt;
    std::optional<QDateTime> opponentOpenedAt;

    bool operator==(const MacChallenge &other) const = default;

    // Whether the start (the distant past when there is none) is not after the clock's now.
    bool hasStarted() const;
    // The localised title of a known type; any other type as it is.
    QString typeTitle() const;
    // The result for `uid`; none while the challenge is undecided.
    std::optional<Outcome> outcome(const QString &uid) const;
    // The other side's name as `uid` sees it, or the localised "friend" when it has none; none for a
    // solo challenge.
    std::optional<QString> opponentLabel(const QString &uid) const;
    // One side's score as text: `mine` is the side of `uid` (the creator's in a solo challenge), else
    // the other side. None when that side has nothing to show yet.
    std::optional<QString> resultLine(bool mine, const QString &uid) const;

    // The localised range of a score bucket ("lt90" → "≈ 1–1.5h"); an unknown key as it is.
    static QString bucketLabel(const QString &bucket);
};

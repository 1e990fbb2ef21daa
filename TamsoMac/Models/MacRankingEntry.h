#pragma once

#include <QString>

#include <optional>

// One row of the leaderboard: the linked user or a friend, with the tokens earned in the period.
struct MacRankingEntry
{
    QString uid;
    std::optional<QString> displayName;
    std::optional<QString> nickname;
    std::optional<QString> profilePhotoURL;
    // The address of the user's beaming avatar frame.
    std::optional<QString> bigJoyURL;
    // Days.
    std::optional<qint64> currentStreak;
    // None when the user's document holds nothing about the period.
    std::optional<qint64> tokensEarned;

    bool operator==(const MacRankingEntry &other) const = default;

    const QString &id() const { return uid; }
    // The name a row shows: "@" and the nickname in lower case, else the display name in lower case,
    // else the localised "user".
    QString displayLabel() const;
};

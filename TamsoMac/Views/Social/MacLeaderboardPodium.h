#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

#include "TamsoMac/Models/MacRankingEntry.h"

class SocialAvatarView;

// The top of the leaderboard: the first three places as three columns of equal width, each an avatar
// in a medal ring over the name and the tokens, standing on a glass pedestal whose height gives the
// place: second on the left, first in the middle on the highest, third on the right.
class MacLeaderboardPodium final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacLeaderboardPodium)

public:
    // What the podium asks of its page.
    struct Sources
    {
        std::function<bool(const MacRankingEntry &)> isMe;
        // The entry's profile photo; null for the placeholder.
        std::function<QImage(const MacRankingEntry &)> profileImage;
        // The picture of a beaming first place: the user's own frame, else the entry's frame address.
        std::function<QImage(const MacRankingEntry &)> moodImage;
    };

    // One column, left to right.
    struct Column
    {
        // Index into the ranked list: 1, 0, 2.
        int entryIndex = 0;
        int place = 0;
        int pillarHeight = 0;
        QColor medal;
        int avatarSize = 0;
    };

    static const QColor &rankGold();
    static const QColor &rankSilver();
    static const QColor &rankBronze();
    // Second, first, third.
    static const std::array<Column, 3> &columns();
    // The first three entries, each none when the list is shorter.
    static std::array<std::optional<MacRankingEntry>, 3> podiumEntries(const QList<MacRankingEntry> &entries);
    // "you" for the user, else the entry's label (the nickname first).
    static QString label(const MacRankingEntry &entry, bool isMe);

    MacLeaderboardPodium(const QList<MacRankingEntry> &entries, const Sources &sources, QWidget *parent = nullptr);

    // The column widgets, left to right.
    QList<QWidget *> columnWidgets() const { return m_columns; }
    QList<QWidget *> pedestals() const { return m_pedestals; }

private:
    QWidget *buildColumn(const std::optional<MacRankingEntry> &entry, const Column &column, const Sources &sources);

    QList<QWidget *> m_columns;
    QList<QWidget *> m_pedestals;
};

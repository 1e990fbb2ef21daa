#pragma once

#include <QWidget>

// Stands in for the leaderboard page until it is built: an empty page that names itself.
class MacLeaderboardView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacLeaderboardView)

public:
    explicit MacLeaderboardView(QWidget *parent = nullptr);
};

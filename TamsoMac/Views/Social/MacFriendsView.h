#pragma once

#include <QWidget>

// Stands in for the friends page until it is built: an empty page that names itself.
class MacFriendsView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacFriendsView)

public:
    explicit MacFriendsView(QWidget *parent = nullptr);
};

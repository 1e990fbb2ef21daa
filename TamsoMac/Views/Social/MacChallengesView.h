#pragma once

#include <QWidget>

// Stands in for the challenges page until it is built: an empty page that names itself.
class MacChallengesView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacChallengesView)

public:
    explicit MacChallengesView(QWidget *parent = nullptr);
};

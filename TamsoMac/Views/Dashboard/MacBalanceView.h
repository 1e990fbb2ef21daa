#pragma once

#include <QWidget>

class AppBlocker;

// Stands in for the token balance screen until it is built: an empty page that names itself.
class MacBalanceView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacBalanceView)

public:
    explicit MacBalanceView(AppBlocker *blocker, QWidget *parent = nullptr);
};

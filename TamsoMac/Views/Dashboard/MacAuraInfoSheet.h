#pragma once

#include <QWidget>

class MacDayStreakManager;

// Stands in for the aura levels sheet until it is built: an empty page that names itself.
class MacAuraInfoSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAuraInfoSheet)

public:
    explicit MacAuraInfoSheet(MacDayStreakManager *streakManager, QWidget *parent = nullptr);
};

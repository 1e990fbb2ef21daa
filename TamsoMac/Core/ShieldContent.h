#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include "TamsoMac/Models/FocusMode.h"

// What one shield card shows, fixed when the shield is requested: the card never refreshes, so its
// remaining time does not count down and its balance does not follow later changes.
struct ShieldContent
{
    // The blocked app's display name, or the blocked site's domain.
    QString appName;
    // The app's icon; for a site the "globe" symbol. Null: the card shows the mode's symbol instead.
    QIcon appIcon;
    // The hard session's remaining time as text; empty when no hard session runs.
    QString remainingFormatted;
    QColor auraColor;
    FocusMode mode = FocusMode::awareness;
    // Tokens the next soft unlock costs (0 outside soft mode).
    qint64 unlockCost = 0;
    qint64 unlockMinutes = 0;
    // Soft unlocks already paid today.
    qint64 openCount = 0;
    qint64 tokenBalance = 0;
    bool isBalanceSyncing = false;
    bool isWebBlock = false;
};

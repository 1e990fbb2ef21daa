#pragma once

#include <QDateTime>
#include <QString>

// One paid temporary unlock, held in memory only.
struct SoftUnlockEntry
{
    // The application's bundle identifier, or "web:" followed by the unlocked site.
    QString bundleId;
    QDateTime expiresAt;
    qint64 tokensCost = 0;

    bool operator==(const SoftUnlockEntry &other) const = default;
};

#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

// The frontmost application whose time is being measured; held in memory only.
struct ActiveSession
{
    QString bundleId;
    QString appName;
    // The instant from which its time is next credited.
    QDateTime startedAt;
    // For display; a null image when none is known.
    QImage icon;
};

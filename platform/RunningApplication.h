#pragma once

#include <QIcon>
#include <QString>
#include <QtGlobal>

// A process id as the platform reports it; 0 means none.
using ProcessId = qint64;

// An application with at least one process in this session, as the workspace sees it. The id is the
// one the system's tables use (on Linux the platform layer maps desktop-file ids to those), so a
// running Telegram reports "ru.keepcoder.Telegram" whatever its desktop file is called.
struct RunningApplication
{
    // Empty when the platform cannot tell which application the process belongs to.
    QString bundleId;
    // The name to show; empty when the application has none of its own.
    QString localizedName;
    // Null when the application has no icon.
    QIcon icon;
    ProcessId processId = 0;

    friend bool operator==(const RunningApplication &a, const RunningApplication &b)
    {
        return a.bundleId == b.bundleId && a.localizedName == b.localizedName && a.processId == b.processId;
    }
};

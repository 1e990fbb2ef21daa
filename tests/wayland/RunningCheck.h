#pragma once

#include <QList>
#include <QString>

#include <algorithm>

#include "platform/Workspace.h"

// Whether the workspace lists the application with this id, run by this process.
inline bool listsApplication(const Workspace &workspace, const QString &bundleId, qint64 processId)
{
    const QList<RunningApplication> running = workspace.runningApplications();
    return std::any_of(running.cbegin(), running.cend(), [&](const RunningApplication &app) {
        return app.bundleId == bundleId && app.processId == processId;
    });
}

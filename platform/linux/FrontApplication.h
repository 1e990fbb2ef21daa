#pragma once

#include <QString>

#include "platform/RunningApplication.h"

// The application in front, as the window system last reported it. Moving between two windows of the
// application in front is no activation of it; a window whose process is unknown always counts.
class FrontApplication
{
public:
    // Takes app as the one in front; false when it already was.
    bool change(const RunningApplication &app)
    {
        if (app.processId != 0 && app.processId == m_processId && app.bundleId == m_bundleId)
            return false;
        m_processId = app.processId;
        m_bundleId = app.bundleId;
        return true;
    }

private:
    ProcessId m_processId = 0;
    QString m_bundleId;
};

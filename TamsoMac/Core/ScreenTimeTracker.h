#pragma once

#include <QSet>
#include <QString>

// Today's usage of applications and sites. For now only its tables and the day key helper, which the
// tracked selection and the usage files need; the tracker itself comes with the tracking work.
class ScreenTimeTracker
{
public:
    // The 17 known social and messaging applications; the tracked selection's first-run apps are
    // these without the Slack desktop application.
    static const QSet<QString> &socialAppBundleIds();

    // The day key "yyyy-MM-dd" of today minus the given number of days (a negative number gives a
    // future day).
    static QString dateString(int daysAgo);
};

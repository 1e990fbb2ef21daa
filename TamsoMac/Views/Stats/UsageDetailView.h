#pragma once

#include <QString>

// The statistics page's per-app breakdown. For now only its duration formatter, which the dashboard
// and the menu-bar panel share; the view itself comes with the statistics pages.
class UsageDetailView
{
public:
    // "2h 5m", "12m", "<1m" under a minute and "0m" under a second, in the current locale.
    static QString formatDuration(double seconds);
};

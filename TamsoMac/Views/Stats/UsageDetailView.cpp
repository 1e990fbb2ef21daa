#include "TamsoMac/Views/Stats/UsageDetailView.h"

#include <cmath>

#include "TamsoMac/Helpers/TextFormat.h"

QString UsageDetailView::formatDuration(double seconds)
{
    // Whole seconds, truncated; anything outside a sane range is treated as its nearest bound.
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0.0;
    const qint64 s = whole <= 0 ? 0 : (whole >= 9e15 ? qint64(9e15) : qint64(whole));
    if (s >= 3600)
        return tamsoText(QStringLiteral("%lldh %lldm"), s / 3600, (s % 3600) / 60);
    if (s < 1)
        return tamsoText(QStringLiteral("0m"));
    if (s < 60)
        return tamsoText(QStringLiteral("<1m"));
    return tamsoText(QStringLiteral("%lldm"), s / 60);
}

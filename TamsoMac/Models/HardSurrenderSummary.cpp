#include "TamsoMac/Models/HardSurrenderSummary.h"

#include <algorithm>

#include "TamsoMac/Helpers/Saturating.h"
#include "TamsoMac/Helpers/TextFormat.h"

double HardSurrenderSummary::progressFraction() const
{
    if (!(totalDuration > 0.0) || Saturating::truncate(totalDuration) < 60)
        return 0.0;
    const qint64 heldMinutes = Saturating::truncate(heldFor) / 60;
    const qint64 totalMinutes = Saturating::truncate(totalDuration) / 60;
    return std::clamp(double(heldMinutes) / double(totalMinutes), 0.0, 1.0);
}

std::pair<QString, QList<qint64>> HardSurrenderSummary::heldForFormat() const
{
    const qint64 t = Saturating::truncate(heldFor);
    if (t < 60)
        return { QStringLiteral("%llds"), { t } };
    if (t < 3600)
        return { QStringLiteral("%lldmin"), { (t % 3600) / 60 } };
    if (t % 3600 < 60)
        return { QStringLiteral("%lldh"), { t / 3600 } };
    return { QStringLiteral("%lldh %lldmin"), { t / 3600, (t % 3600) / 60 } };
}

QString HardSurrenderSummary::heldForString() const
{
    const auto [key, numbers] = heldForFormat();
    return fillFormat(tamsoText(key), QList<FormatArg>(numbers.cbegin(), numbers.cend()));
}

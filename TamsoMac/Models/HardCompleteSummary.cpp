#include "TamsoMac/Models/HardCompleteSummary.h"

#include "TamsoMac/Helpers/Saturating.h"
#include "TamsoMac/Helpers/TextFormat.h"

std::pair<QString, QList<qint64>> HardCompleteSummary::durationFormat() const
{
    const qint64 t = Saturating::truncate(duration);
    if (t < 3600)
        return { QStringLiteral("%lldm"), { (t % 3600) / 60 } };
    if (t % 3600 < 60)
        return { QStringLiteral("%lldh"), { t / 3600 } };
    return { QStringLiteral("%lldh %lldm"), { t / 3600, (t % 3600) / 60 } };
}

QString HardCompleteSummary::durationString() const
{
    const auto [key, numbers] = durationFormat();
    return fillFormat(tamsoText(key), QList<FormatArg>(numbers.cbegin(), numbers.cend()));
}

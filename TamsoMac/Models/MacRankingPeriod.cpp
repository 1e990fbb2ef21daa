#include "TamsoMac/Models/MacRankingPeriod.h"

QString rawValue(MacRankingPeriod period)
{
    switch (period) {
    case MacRankingPeriod::day:
        return QStringLiteral("day");
    case MacRankingPeriod::week:
        return QStringLiteral("week");
    case MacRankingPeriod::month:
        break;
    }
    return QStringLiteral("month");
}

std::optional<MacRankingPeriod> macRankingPeriodFromRawValue(const QString &rawValue)
{
    for (const MacRankingPeriod period : allMacRankingPeriods()) {
        if (::rawValue(period) == rawValue)
            return period;
    }
    return std::nullopt;
}

const QList<MacRankingPeriod> &allMacRankingPeriods()
{
    static const QList<MacRankingPeriod> periods
        = {MacRankingPeriod::day, MacRankingPeriod::week, MacRankingPeriod::month};
    return periods;
}

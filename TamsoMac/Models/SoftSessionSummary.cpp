#include "TamsoMac/Models/SoftSessionSummary.h"

#include <algorithm>

#include "TamsoMac/Helpers/Saturating.h"

qint64 SoftSessionSummary::tokensSpentFor(qint64 baseCost, qint64 opens)
{
    if (opens <= 0)
        return 0;
    const qint64 doublings = (qint64(1) << std::min<qint64>(opens, 30)) - 1;
    return Saturating::multiply(baseCost, doublings);
}

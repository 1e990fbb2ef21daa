#include "TamsoMac/Core/QuitGuard.h"

namespace QuitGuard {

bool refusesQuit(const std::optional<HardBlockSession> &session, const QDateTime &now)
{
    if (!session)
        return false;
    return now >= session->startDate && now < session->endDate && now >= session->gracePeriodEnd;
}

} // namespace QuitGuard

#pragma once

#include <QDateTime>

#include <optional>

#include "TamsoMac/Models/HardBlockSession.h"

// Whether the application may quit. A hard session locks quitting once its grace period is over and
// until its planned end; before the session starts, within the grace period and after the end (even
// before the blocker has closed the session) quitting is allowed.
namespace QuitGuard {

bool refusesQuit(const std::optional<HardBlockSession> &session, const QDateTime &now);

} // namespace QuitGuard

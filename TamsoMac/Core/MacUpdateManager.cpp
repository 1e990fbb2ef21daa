#include "TamsoMac/Core/MacUpdateManager.h"

#include "platform/SharedInstances.h"

MacUpdateManager::MacUpdateManager() = default;

MacUpdateManager *MacUpdateManager::shared()
{
    return SharedInstances::get<MacUpdateManager>();
}

void MacUpdateManager::start()
{
}

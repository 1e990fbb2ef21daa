#include "TamsoMac/Core/MacAccountManager.h"

#include "platform/SharedInstances.h"

MacAccountManager::MacAccountManager() = default;

MacAccountManager *MacAccountManager::shared()
{
    return SharedInstances::get<MacAccountManager>();
}

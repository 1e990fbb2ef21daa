#include "TamsoMac/Core/MacAccountManager.h"

#include "platform/SharedInstances.h"

MacAccountManager::MacAccountManager() = default;

MacAccountManager *MacAccountManager::shared()
{
    return SharedInstances::get<MacAccountManager>();
}

void MacAccountManager::setLinkedUid(const std::optional<QString> &uid)
{
    if (m_linkedUid == uid)
        return;
    m_linkedUid = uid;
    emit linkedUidChanged();
}

void MacAccountManager::setMirror(const std::optional<MirroredAccount> &mirror)
{
    m_mirror = mirror;
    emit mirrorChanged();
}

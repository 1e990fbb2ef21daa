#include "FakeAgents.h"

void FakeAgents::installAndStart(const Definition &definition)
{
    m_installCalls.append(definition.label);
    m_installed.insert(definition.label, definition);
    m_killed.remove(definition.label);
}

void FakeAgents::stopAndRemove(const QString &label)
{
    m_removeCalls.append(label);
    m_installed.remove(label);
    m_killed.remove(label);
}

bool FakeAgents::isInstalledAndRunning(const Definition &definition) const
{
    const auto installed = m_installed.constFind(definition.label);
    return installed != m_installed.cend() && *installed == definition && !m_killed.contains(definition.label);
}

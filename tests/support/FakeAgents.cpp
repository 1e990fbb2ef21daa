#include "FakeAgents.h"

void FakeAgents::installAndStart(const Definition &definition)
{
    m_installCalls.append(definition.label);
    m_installed.insert(definition.label, definition);
}

void FakeAgents::stopAndRemove(const QString &label)
{
    m_removeCalls.append(label);
    m_installed.remove(label);
}

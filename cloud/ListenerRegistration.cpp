#include "cloud/ListenerRegistration.h"

#include "cloud/DocumentPoller.h"

ListenerRegistration::ListenerRegistration(DocumentPoller *poller, quint64 id)
    : m_state(std::make_shared<State>(State {poller, id, false}))
{
}

void ListenerRegistration::remove()
{
    if (!m_state || m_state->removed)
        return;
    m_state->removed = true;
    if (DocumentPoller *poller = m_state->poller.data())
        poller->removeListener(m_state->id);
}

void ListenerRegistration::pollNow() const
{
    if (m_state && !m_state->removed) {
        if (DocumentPoller *poller = m_state->poller.data())
            poller->pollNow();
    }
}

bool ListenerRegistration::isActive() const
{
    return m_state && !m_state->removed && m_state->poller && m_state->poller->hasListener(m_state->id);
}

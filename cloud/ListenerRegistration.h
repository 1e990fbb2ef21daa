#pragma once

#include <QPointer>

#include <memory>

class DocumentPoller;

// A listener's handle. Copies share the listener; dropping every handle leaves it running (its
// context object decides its lifetime), as remove() or the context's end stop it.
class ListenerRegistration
{
public:
    ListenerRegistration() = default;
    ListenerRegistration(DocumentPoller *poller, quint64 id);

    // After this the listener's callback never runs again, not even for an answer already on its way.
    void remove();
    // Asks the listener's poller to look now rather than at its next turn.
    void pollNow() const;
    bool isActive() const;

private:
    struct State
    {
        QPointer<DocumentPoller> poller;
        quint64 id = 0;
        bool removed = false;
    };
    std::shared_ptr<State> m_state;
};

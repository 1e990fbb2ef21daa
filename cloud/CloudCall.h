#pragma once

#include <memory>

class QNetworkReply;
class ScheduledTask;

// A handle on one cloud request, which may take several steps (a token, then the call). Copies share
// the request. Cancelling aborts what is on the wire, and the request's callback never runs.
class CloudCall
{
public:
    class State;

    CloudCall();

    void cancel();
    bool isCancelled() const;

    // The step now on the wire (used by the clients).
    void attach(QNetworkReply *reply, const ScheduledTask &timeout);
    void detach();

private:
    std::shared_ptr<State> m_state;
};

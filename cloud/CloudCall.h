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

    // A step now on the wire (used by the clients); a call may have several at once (a batch read one
    // document at a time), each with its own time-out.
    void attach(QNetworkReply *reply, const ScheduledTask &timeout);
    // The step has finished: its time-out is cancelled, the others' stay.
    void detach(QNetworkReply *reply);

private:
    std::shared_ptr<State> m_state;
};

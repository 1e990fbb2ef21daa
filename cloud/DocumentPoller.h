#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "cloud/CloudCall.h"
#include "cloud/CloudResult.h"
#include "cloud/DocumentSnapshot.h"
#include "platform/Scheduler.h"

using PollSnapshot = std::variant<DocumentSnapshot, QuerySnapshot>;

// Stands in for a live listener: reads one target (a document or a query) now and then again at its
// interval, and tells its listeners only what changed. All listeners of one target share it, and it
// never has more than one read on the wire. A new listener gets the current snapshot at once (the
// last one read, or the first read's); after that an event comes only when the snapshot differs
// (existence, update times, the set of documents). A refused read (permission, authentication, a bad
// request) is one error event and the end of polling; a failure worth retrying (the network, a
// time-out, a busy server) delivers nothing and tries again with growing pauses.
class DocumentPoller final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentPoller)

public:
    using Result = CloudResult<PollSnapshot>;
    using Fetch = std::function<CloudCall(const QObject *context, std::function<void(const Result &)> done)>;
    using Deliver = std::function<void(const Result &)>;

    struct Timing
    {
        std::chrono::milliseconds interval;
        std::chrono::milliseconds firstRetry;
        std::chrono::milliseconds maxRetry;
    };

    DocumentPoller(Fetch fetch, Timing timing, QObject *parent = nullptr);
    ~DocumentPoller() override;

    quint64 addListener(const QObject *context, Deliver callback);
    void removeListener(quint64 id);
    bool hasListener(quint64 id) const;

    void pollNow();
    // After an error event (silent for good) or once its last listener left (about to go): new
    // listeners of the target get a new poller.
    bool isRetired() const { return m_stopped || m_listeners.empty(); }

private:
    struct Listener
    {
        quint64 id = 0;
        QPointer<const QObject> context;
        Deliver deliver;
        bool hadFirst = false;
        bool removed = false;
    };

    void poll();
    void finish(const Result &result);
    void scheduleNext(std::chrono::milliseconds delay);
    void deliver(const std::shared_ptr<Listener> &listener, const Result &result);

    Fetch m_fetch;
    Timing m_timing;
    std::vector<std::shared_ptr<Listener>> m_listeners;
    std::optional<PollSnapshot> m_last;
    bool m_inFlight = false;
    bool m_pollAgain = false;
    bool m_stopped = false;
    int m_failures = 0;
    quint64 m_nextId = 1;
    CloudCall m_call;
    ScheduledTask m_timer;
};

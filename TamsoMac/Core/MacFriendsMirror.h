#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <optional>

#include "TamsoMac/Models/MacFriendProfile.h"
#include "cloud/CloudCall.h"
#include "cloud/CloudResult.h"
#include "cloud/DocumentPath.h"
#include "cloud/ListenerRegistration.h"
#include "platform/Scheduler.h"

struct DocumentSnapshot;
struct QuerySnapshot;

// A live, read-only copy of the linked user's friends and of the number of friend requests waiting
// for an answer. It follows the user's own document and reads the friends' documents again only when
// the set of friends changes. The account mirror starts it with the linked user and stops it when the
// link ends; it never writes to the cloud.
class MacFriendsMirror final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacFriendsMirror)

public:
    MacFriendsMirror();
    ~MacFriendsMirror() override;
    static MacFriendsMirror *shared();

    // Follows `uid`'s friends, after dropping whatever it followed before.
    void start(const QString &uid);
    // Stops following: friends() is none and the request count 0 at once, and no answer or queued
    // change from before lands afterwards.
    void stop();

    // None while not loaded; otherwise the friends in the order the user's document lists them,
    // without the users blocked either way and without those whose document could not be found.
    const std::optional<QList<MacFriendProfile>> &friends() const { return m_friends; }
    // Pending friend requests addressed to the user.
    int incomingRequestCount() const { return m_incomingRequestCount; }

    // A friend's user document as a profile; fields missing or of another type take their empty value.
    static MacFriendProfile parseProfile(const QString &uid, const QVariantMap &data);
    // The friends a user document lists, in its order, without the users blocked either way.
    static QStringList unblockedFriendIds(const QVariantMap &userData);
    // The user documents of these ids, each once; an id that cannot name a document (it would reach
    // another path) is left out, as a friend whose document is missing is.
    static QList<DocumentPath> userDocuments(const QStringList &uids);

    // After a batch of profile reads that failed as a whole (the network, the service), the same
    // friends are read again this much later; what was shown stays meanwhile.
    static constexpr std::chrono::seconds kProfileRetryDelay {30};

    // Publishes a list and a request count as if they had arrived (screens and the gallery without a
    // backend).
    void setFriendsForTesting(const std::optional<QList<MacFriendProfile>> &friends, int incomingRequestCount)
    {
        setFriends(friends);
        setIncomingRequestCount(incomingRequestCount);
    }

signals:
    void friendsChanged();
    void incomingRequestCountChanged();

private:
    void handleUserDocument(const CloudResult<DocumentSnapshot> &event);
    void handleRequests(const CloudResult<QuerySnapshot> &event);
    void fetchProfiles(const QStringList &uids);
    void setFriends(const std::optional<QList<MacFriendProfile>> &friends);
    void setIncomingRequestCount(int count);

    std::optional<QList<MacFriendProfile>> m_friends;
    int m_incomingRequestCount = 0;
    std::optional<QString> m_uid;
    QList<ListenerRegistration> m_listeners;
    QStringList m_lastFetchedIds;
    // Bumped by every stop and every new batch of profile reads: the answer of an earlier batch is
    // dropped, so an older batch that finishes last never replaces a newer list.
    quint64 m_batch = 0;
    CloudCall m_profileRead;
    ScheduledTask m_profileRetry;
};

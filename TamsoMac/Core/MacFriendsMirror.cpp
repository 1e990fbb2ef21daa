#include "TamsoMac/Core/MacFriendsMirror.h"

#include <QHash>
#include <QSet>

#include "cloud/DocumentClient.h"
#include "cloud/DocumentQuery.h"
#include "cloud/DocumentSnapshot.h"
#include "cloud/DocumentValue.h"
#include "platform/SharedInstances.h"

namespace {

QStringList textList(const QVariantMap &data, const char *key)
{
    return DocumentValue::textList(data.value(QLatin1String(key))).value_or(QStringList());
}

} // namespace

MacFriendsMirror::MacFriendsMirror() = default;

MacFriendsMirror::~MacFriendsMirror()
{
    for (ListenerRegistration &listener : m_listeners)
        listener.remove();
    m_profileRead.cancel();
}

MacFriendsMirror *MacFriendsMirror::shared()
{
    return SharedInstances::get<MacFriendsMirror>();
}

void MacFriendsMirror::start(const QString &uid)
{
    stop();
    m_uid = uid;
    DocumentClient *documents = DocumentClient::shared();
    m_listeners.append(documents->addDocumentListener(
        DocumentPath {QStringLiteral("users"), uid}, this,
        [this](const CloudResult<DocumentSnapshot> &event) { handleUserDocument(event); }));
    const DocumentQuery pending
        = DocumentQuery(DocumentPath {QStringLiteral("users"), uid}.child(QStringLiteral("friendRequests")))
              .whereEqualTo(QStringLiteral("status"), QStringLiteral("pending"));
    m_listeners.append(documents->addQueryListener(
        pending, this, [this](const CloudResult<QuerySnapshot> &event) { handleRequests(event); }));
}

void MacFriendsMirror::stop()
{
    ++m_batch;
    for (ListenerRegistration &listener : m_listeners)
        listener.remove();
    m_listeners.clear();
    m_profileRead.cancel();
    m_profileRetry.cancel();
    m_uid.reset();
    m_lastFetchedIds.clear();
    setFriends(std::nullopt);
    setIncomingRequestCount(0);
}

void MacFriendsMirror::handleUserDocument(const CloudResult<DocumentSnapshot> &event)
{
    // A failed listener or a document that is gone leaves the last list; the account mirror decides
    // what a vanished account means.
    if (!event || !event.value().exists)
        return;
    const QStringList ids = unblockedFriendIds(event.value().data);
    // Only a change of the friends costs reads, not every change of the user's own document.
    if (ids == m_lastFetchedIds && m_friends)
        return;
    m_lastFetchedIds = ids;
    fetchProfiles(ids);
}

void MacFriendsMirror::handleRequests(const CloudResult<QuerySnapshot> &event)
{
    setIncomingRequestCount(event ? static_cast<int>(event.value().documents.size()) : 0);
}

void MacFriendsMirror::fetchProfiles(const QStringList &uids)
{
    if (!m_uid)
        return;
    m_profileRead.cancel();
    m_profileRetry.cancel();
    const quint64 batch = ++m_batch;
    if (uids.isEmpty()) {
        setFriends(QList<MacFriendProfile>());
        return;
    }
    m_profileRead = DocumentClient::shared()->getDocuments(
        userDocuments(uids), this, [this, batch, uids](const CloudResult<QList<DocumentSnapshot>> &result) {
            if (batch != m_batch)
                return;
            if (!result) {
                m_profileRetry = Scheduler::current().after(kProfileRetryDelay, this, [this, batch, uids] {
                    if (batch == m_batch)
                        fetchProfiles(uids);
                });
                return;
            }
            QHash<QString, MacFriendProfile> profiles;
            for (const DocumentSnapshot &snapshot : result.value()) {
                if (snapshot.exists)
                    profiles.insert(snapshot.id(), parseProfile(snapshot.id(), snapshot.data));
            }
            QList<MacFriendProfile> ordered;
            for (const QString &id : uids) {
                const auto it = profiles.constFind(id);
                if (it != profiles.constEnd())
                    ordered.append(*it);
            }
            setFriends(ordered);
        });
}

void MacFriendsMirror::setFriends(const std::optional<QList<MacFriendProfile>> &friends)
{
    if (m_friends == friends)
        return;
    m_friends = friends;
    emit friendsChanged();
}

void MacFriendsMirror::setIncomingRequestCount(int count)
{
    if (m_incomingRequestCount == count)
        return;
    m_incomingRequestCount = count;
    emit incomingRequestCountChanged();
}

QStringList MacFriendsMirror::unblockedFriendIds(const QVariantMap &userData)
{
    const QStringList blockedUids = textList(userData, "blockedUids");
    const QStringList blockedBy = textList(userData, "blockedBy");
    QSet<QString> blocked(blockedUids.begin(), blockedUids.end());
    blocked.unite(QSet<QString>(blockedBy.begin(), blockedBy.end()));
    QStringList ids;
    for (const QString &id : textList(userData, "friendIds")) {
        if (!blocked.contains(id))
            ids.append(id);
    }
    return ids;
}

QList<DocumentPath> MacFriendsMirror::userDocuments(const QStringList &uids)
{
    QList<DocumentPath> paths;
    QSet<QString> asked;
    for (const QString &id : uids) {
        const DocumentPath path {QStringLiteral("users"), id};
        if (path.isDocument() && !asked.contains(id)) {
            asked.insert(id);
            paths.append(path);
        }
    }
    return paths;
}

MacFriendProfile MacFriendsMirror::parseProfile(const QString &uid, const QVariantMap &data)
{
    const auto text = [&data](const char *key) { return DocumentValue::text(data.value(QLatin1String(key))); };
    MacFriendProfile profile;
    profile.uid = uid;
    profile.displayName = text("progressProfileDisplayName");
    profile.nickname = text("progressProfileNickname");
    profile.photoURL = text("profilePhotoURL");
    profile.streak = DocumentValue::integer(data.value(QStringLiteral("progressStreakCurrent"))).value_or(0);
    return profile;
}

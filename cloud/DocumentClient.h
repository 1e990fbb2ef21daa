#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

#include "cloud/CloudCall.h"
#include "cloud/CloudConfig.h"
#include "cloud/CloudResult.h"
#include "cloud/DocumentPath.h"
#include "cloud/DocumentPoller.h"
#include "cloud/DocumentQuery.h"
#include "cloud/DocumentSnapshot.h"
#include "cloud/HttpClient.h"
#include "cloud/ListenerRegistration.h"

class AuthClient;

// The document database over its REST interface. Requests carry the signed-in user's ID token (none
// while nobody is signed in; the service's rules decide); an answer "unauthenticated" renews the token
// and tries once more. Refusals come back as CloudError::Kind::document with the service's status code
// (7 permission denied, 16 unauthenticated, …); a missing document is a snapshot that does not exist.
class DocumentClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentClient)

public:
    using DocumentCallback = std::function<void(CloudResult<DocumentSnapshot>)>;
    using QueryCallback = std::function<void(CloudResult<QuerySnapshot>)>;
    using DocumentsCallback = std::function<void(CloudResult<QList<DocumentSnapshot>>)>;
    using DoneCallback = std::function<void(CloudResult<CloudDone>)>;
    using BodyCallback = std::function<void(CloudResult<QByteArray>)>;

    DocumentClient(const CloudConfig &config, HttpClient *http, AuthClient *auth, QObject *parent = nullptr);
    ~DocumentClient() override;

    static DocumentClient *shared();

    CloudCall getDocument(const DocumentPath &path, const QObject *context, DocumentCallback done);
    CloudCall runQuery(const DocumentQuery &query, const QObject *context, QueryCallback done);
    // Several documents at once, in the order asked; one that is missing, or that the rules keep from
    // this user, comes back as not existing.
    CloudCall getDocuments(const QList<DocumentPath> &paths, const QObject *context, DocumentsCallback done);
    CloudCall deleteDocument(const DocumentPath &path, const QObject *context, DoneCallback done);
    // A public document read without any credentials or key: the raw body of a 200 answer (any other
    // status is badServerResponse).
    CloudCall getPublicDocument(const DocumentPath &path, const QObject *context, BodyCallback done);

    // Live views by polling (see DocumentPoller). The callback gets the first snapshot at once, then
    // every change; an error ends the listener. It runs until remove() or until `context` is gone.
    ListenerRegistration addDocumentListener(const DocumentPath &path, const QObject *context, DocumentCallback done);
    ListenerRegistration addQueryListener(const DocumentQuery &query, const QObject *context, QueryCallback done);

private:
    using ResponseCallback = std::function<void(CloudResult<HttpResponse>)>;

    QUrl documentUrl(const DocumentPath &path, const QByteArray &suffix = {}) const;
    QUrl rootUrl(const QByteArray &suffix) const;
    // Why a request cannot even be sent: no project configured, or a malformed path or query.
    std::optional<CloudError> requestError(bool wellFormed) const;
    void failLater(const QObject *context, CloudCall call, std::function<void()> fail);
    // Sends with the user's token; renews it and resends once when the service says unauthenticated.
    void sendAuthorized(HttpRequest request, CloudCall call, bool retried, ResponseCallback done);
    void batchGet(const QList<DocumentPath> &paths, CloudCall call, const QObject *context, DocumentsCallback done);
    void getEach(const QList<DocumentPath> &paths, CloudCall call, const QObject *context, DocumentsCallback done);
    DocumentPoller *pollerFor(const QString &key, std::chrono::milliseconds interval, DocumentPoller::Fetch fetch);
    // One read of what a listener watches, for the given context.
    template<typename Snapshot>
    using ReadFunction = std::function<CloudCall(const QObject *, std::function<void(CloudResult<Snapshot>)>)>;
    template<typename Snapshot>
    ListenerRegistration listen(const QString &key, std::chrono::milliseconds interval, ReadFunction<Snapshot> read,
                                const QObject *context, std::function<void(CloudResult<Snapshot>)> done);

    CloudConfig m_config;
    HttpClient *m_http;
    QPointer<AuthClient> m_auth;
    QHash<QString, QPointer<DocumentPoller>> m_pollers;
};

// The service's error status of an answer: its "error.status" name, else what the HTTP status means.
CloudError documentError(const HttpResponse &response);

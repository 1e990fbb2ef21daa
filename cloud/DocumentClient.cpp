#include "cloud/DocumentClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <algorithm>
#include <memory>

#include "cloud/AuthClient.h"
#include "cloud/CloudApp.h"
#include "platform/Scheduler.h"

namespace {

int statusCodeFromName(const QString &name)
{
    static const QHash<QString, int> codes {
        {QStringLiteral("CANCELLED"), 1},           {QStringLiteral("UNKNOWN"), 2},
        {QStringLiteral("INVALID_ARGUMENT"), 3},    {QStringLiteral("DEADLINE_EXCEEDED"), 4},
        {QStringLiteral("NOT_FOUND"), 5},           {QStringLiteral("ALREADY_EXISTS"), 6},
        {QStringLiteral("PERMISSION_DENIED"), 7},   {QStringLiteral("RESOURCE_EXHAUSTED"), 8},
        {QStringLiteral("FAILED_PRECONDITION"), 9}, {QStringLiteral("ABORTED"), 10},
        {QStringLiteral("OUT_OF_RANGE"), 11},       {QStringLiteral("UNIMPLEMENTED"), 12},
        {QStringLiteral("INTERNAL"), 13},           {QStringLiteral("UNAVAILABLE"), 14},
        {QStringLiteral("DATA_LOSS"), 15},          {QStringLiteral("UNAUTHENTICATED"), 16},
    };
    return codes.value(name, 0);
}

int statusCodeFromHttp(int status)
{
    switch (status) {
    case 400:
        return CloudError::invalidArgument;
    case 401:
        return CloudError::unauthenticated;
    case 403:
        return CloudError::permissionDenied;
    case 404:
        return CloudError::notFound;
    case 409:
        return 10;
    case 412:
        return 9;
    case 429:
        return CloudError::resourceExhausted;
    case 499:
        return 1;
    case 501:
        return 12;
    case 503:
        return CloudError::unavailable;
    case 504:
        return 4;
    default:
        return status >= 500 ? CloudError::internal : 2;
    }
}

CloudError unexpectedBody(const QByteArray &body)
{
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    return CloudError(error.error == QJsonParseError::NoError ? CloudError::Kind::badServerResponse
                                                              : CloudError::Kind::invalidJson)
        .withHttpStatus(200);
}

// What the caller gets for a request: a failed send as it is, a response as `read` makes of it, and
// nothing at all once the caller (`context`) is gone.
template<typename T, typename Read>
HttpClient::Callback answering(const QObject *context, std::function<void(CloudResult<T>)> done, Read read)
{
    return [guard = QPointer<const QObject>(context), done = std::move(done),
            read = std::move(read)](const CloudResult<HttpResponse> &result) {
        if (!guard)
            return;
        if (!result)
            done(result.error());
        else
            done(read(result.value()));
    };
}

} // namespace

CloudError documentError(const HttpResponse &response)
{
    const QString name = QJsonDocument::fromJson(response.body)
                             .object()
                             .value(QLatin1String("error"))
                             .toObject()
                             .value(QLatin1String("status"))
                             .toString();
    const int code = statusCodeFromName(name);
    return CloudError(CloudError::Kind::document, code ? code : statusCodeFromHttp(response.status))
        .withHttpStatus(response.status);
}

DocumentClient::DocumentClient(const CloudConfig &config, HttpClient *http, AuthClient *auth, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_http(http)
    , m_auth(auth)
{
}

DocumentClient::~DocumentClient() = default;

DocumentClient *DocumentClient::shared()
{
    return CloudApp::shared()->documents();
}

QUrl DocumentClient::rootUrl(const QByteArray &suffix) const
{
    const QByteArray root = m_config.documentsEndpoint.toUtf8() + "/v1/projects/"
        + QUrl::toPercentEncoding(m_config.projectId) + "/databases/(default)/documents";
    return QUrl::fromEncoded(root + suffix, QUrl::StrictMode);
}

QUrl DocumentClient::documentUrl(const DocumentPath &path, const QByteArray &suffix) const
{
    return rootUrl('/' + path.encoded() + suffix);
}

std::optional<CloudError> DocumentClient::requestError(bool wellFormed) const
{
    if (m_config.projectId.isEmpty() || m_config.documentsEndpoint.isEmpty())
        return CloudError(CloudError::Kind::notConfigured);
    if (!wellFormed)
        return CloudError(CloudError::Kind::badURL);
    return std::nullopt;
}

void DocumentClient::failLater(const QObject *context, CloudCall call, std::function<void()> fail)
{
    Scheduler::current().post(context, [call, fail = std::move(fail)] {
        if (!call.isCancelled())
            fail();
    });
}

void DocumentClient::sendAuthorized(HttpRequest request, CloudCall call, bool retried, ResponseCallback done)
{
    if (call.isCancelled())
        return;
    if (!m_auth || !m_auth->currentUid()) {
        request.bearerToken.reset();
        m_http->send(request, call, this, std::move(done));
        return;
    }
    m_auth->idToken(
        this,
        [this, request, call, retried, done = std::move(done)](const CloudResult<QString> &token) mutable {
            if (call.isCancelled())
                return;
            if (!token) {
                switch (token.error().kind()) {
                case CloudError::Kind::userAuthenticationRequired:
                    // Signed out in the meantime: the rules decide what an anonymous reader sees.
                    request.bearerToken.reset();
                    m_http->send(request, call, this, std::move(done));
                    return;
                case CloudError::Kind::authRejected:
                    done(CloudError(CloudError::Kind::document, CloudError::unauthenticated,
                                    QStringLiteral("the sign-in was refused"))
                             .withHttpStatus(401));
                    return;
                default:
                    done(token.error());
                    return;
                }
            }
            request.bearerToken = token.value();
            m_http->send(request, call, this,
                         [this, request, call, retried, done](const CloudResult<HttpResponse> &result) mutable {
                             if (result && result.value().status == 401 && !retried) {
                                 sendAuthorized(request, call, true, std::move(done));
                                 return;
                             }
                             done(result);
                         });
        },
        retried);
}

CloudCall DocumentClient::getDocument(const DocumentPath &path, const QObject *context, DocumentCallback done)
{
    CloudCall call;
    if (const auto error = requestError(path.isDocument())) {
        failLater(context, call, [done, error] { done(*error); });
        return call;
    }
    HttpRequest request;
    request.url = documentUrl(path);
    const auto read
        = [path, projectId = m_config.projectId](const HttpResponse &response) -> CloudResult<DocumentSnapshot> {
        if (response.status == 404)
            return DocumentSnapshot::missing(path);
        if (response.status != 200)
            return documentError(response);
        const auto snapshot = DocumentSnapshot::fromRest(QJsonDocument::fromJson(response.body).object(), projectId);
        if (!snapshot || snapshot->path != path)
            return unexpectedBody(response.body);
        return *snapshot;
    };
    sendAuthorized(request, call, false, answering(context, std::move(done), read));
    return call;
}

CloudCall DocumentClient::runQuery(const DocumentQuery &query, const QObject *context, QueryCallback done)
{
    CloudCall call;
    if (const auto error = requestError(query.isValid())) {
        failLater(context, call, [done, error] { done(*error); });
        return call;
    }
    const DocumentPath parent = query.collection().parent();
    HttpRequest request;
    request.method = "POST";
    request.url = parent.segments().isEmpty() ? rootUrl(":runQuery") : documentUrl(parent, ":runQuery");
    request.contentType = "application/json";
    request.body = QJsonDocument(QJsonObject {{QStringLiteral("structuredQuery"), query.structuredQuery()}})
                       .toJson(QJsonDocument::Compact);
    const auto read = [projectId = m_config.projectId](const HttpResponse &response) -> CloudResult<QuerySnapshot> {
        if (response.status != 200)
            return documentError(response);
        const QJsonDocument json = QJsonDocument::fromJson(response.body);
        if (!json.isArray())
            return unexpectedBody(response.body);
        QuerySnapshot snapshot;
        for (const QJsonValue &element : json.array()) {
            const QJsonObject document = element.toObject().value(QLatin1String("document")).toObject();
            if (document.isEmpty())
                continue;
            if (const auto parsed = DocumentSnapshot::fromRest(document, projectId))
                snapshot.documents.append(*parsed);
        }
        return snapshot;
    };
    sendAuthorized(request, call, false, answering(context, std::move(done), read));
    return call;
}

CloudCall DocumentClient::getDocuments(const QList<DocumentPath> &paths, const QObject *context, DocumentsCallback done)
{
    CloudCall call;
    const bool allDocuments
        = std::all_of(paths.begin(), paths.end(), [](const DocumentPath &path) { return path.isDocument(); });
    if (const auto error = requestError(allDocuments)) {
        failLater(context, call, [done, error] { done(*error); });
        return call;
    }
    if (paths.isEmpty()) {
        failLater(context, call, [done] { done(QList<DocumentSnapshot>()); });
        return call;
    }
    batchGet(paths, call, context, std::move(done));
    return call;
}

void DocumentClient::batchGet(const QList<DocumentPath> &paths, CloudCall call, const QObject *context,
                              DocumentsCallback done)
{
    QJsonArray names;
    for (const DocumentPath &path : paths)
        names.append(path.resourceName(m_config.projectId));
    HttpRequest request;
    request.method = "POST";
    request.url = rootUrl(":batchGet");
    request.contentType = "application/json";
    request.body = QJsonDocument(QJsonObject {{QStringLiteral("documents"), names}}).toJson(QJsonDocument::Compact);
    QPointer<const QObject> guard(context);
    sendAuthorized(
        request, call, false,
        [this, guard, paths, call, done, projectId = m_config.projectId](const CloudResult<HttpResponse> &result) {
            if (!guard)
                return;
            if (!result) {
                done(result.error());
                return;
            }
            const HttpResponse &response = result.value();
            if (response.status == 403) {
                // One unreadable document refuses the whole batch; read them one by one so
                // that the others still come.
                getEach(paths, call, guard.data(), done);
                return;
            }
            if (response.status != 200) {
                done(documentError(response));
                return;
            }
            const QJsonDocument json = QJsonDocument::fromJson(response.body);
            if (!json.isArray()) {
                done(unexpectedBody(response.body));
                return;
            }
            QHash<QString, DocumentSnapshot> found;
            for (const QJsonValue &element : json.array()) {
                const QJsonObject document = element.toObject().value(QLatin1String("found")).toObject();
                if (const auto parsed = DocumentSnapshot::fromRest(document, projectId))
                    found.insert(parsed->path.toString(), *parsed);
            }
            QList<DocumentSnapshot> snapshots;
            for (const DocumentPath &path : paths)
                snapshots.append(found.value(path.toString(), DocumentSnapshot::missing(path)));
            done(snapshots);
        });
}

void DocumentClient::getEach(const QList<DocumentPath> &paths, CloudCall call, const QObject *context,
                             DocumentsCallback done)
{
    struct Batch
    {
        QList<std::optional<DocumentSnapshot>> snapshots;
        std::optional<CloudError> error;
        int pending = 0;
    };
    auto batch = std::make_shared<Batch>();
    batch->snapshots.resize(paths.size());
    batch->pending = static_cast<int>(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        HttpRequest request;
        request.url = documentUrl(paths.at(i));
        QPointer<const QObject> guard(context);
        sendAuthorized(
            request, call, false,
            [guard, batch, i, paths, done, projectId = m_config.projectId](const CloudResult<HttpResponse> &result) {
                if (!result) {
                    batch->error = result.error();
                } else if (result.value().status == 200) {
                    batch->snapshots[i]
                        = DocumentSnapshot::fromRest(QJsonDocument::fromJson(result.value().body).object(), projectId);
                } else if (result.value().status != 403 && result.value().status != 404) {
                    batch->error = documentError(result.value());
                }
                if (--batch->pending > 0 || !guard)
                    return;
                if (batch->error) {
                    done(*batch->error);
                    return;
                }
                QList<DocumentSnapshot> snapshots;
                for (qsizetype j = 0; j < batch->snapshots.size(); ++j)
                    snapshots.append(batch->snapshots.at(j).value_or(DocumentSnapshot::missing(paths.at(j))));
                done(snapshots);
            });
    }
}

CloudCall DocumentClient::deleteDocument(const DocumentPath &path, const QObject *context, DoneCallback done)
{
    CloudCall call;
    if (const auto error = requestError(path.isDocument())) {
        failLater(context, call, [done, error] { done(*error); });
        return call;
    }
    HttpRequest request;
    request.method = "DELETE";
    request.url = documentUrl(path);
    sendAuthorized(request, call, false,
                   answering(context, std::move(done), [](const HttpResponse &response) -> CloudResult<CloudDone> {
                       if (response.status == 200 || response.status == 404)
                           return CloudDone {};
                       return documentError(response);
                   }));
    return call;
}

CloudCall DocumentClient::getPublicDocument(const DocumentPath &path, const QObject *context, BodyCallback done)
{
    CloudCall call;
    if (const auto error = requestError(path.isDocument())) {
        failLater(context, call, [done, error] { done(*error); });
        return call;
    }
    HttpRequest request;
    request.url = documentUrl(path);
    m_http->send(request, call, this,
                 answering(context, std::move(done), [](const HttpResponse &response) -> CloudResult<QByteArray> {
                     if (response.status != 200)
                         return CloudError(CloudError::Kind::badServerResponse).withHttpStatus(response.status);
                     return response.body;
                 }));
    return call;
}

DocumentPoller *DocumentClient::pollerFor(const QString &key, std::chrono::milliseconds interval,
                                          DocumentPoller::Fetch fetch)
{
    for (auto it = m_pollers.begin(); it != m_pollers.end();) {
        if (it.value().isNull())
            it = m_pollers.erase(it);
        else
            ++it;
    }
    DocumentPoller *existing = m_pollers.value(key).data();
    if (existing && !existing->isRetired())
        return existing;
    auto *poller
        = new DocumentPoller(std::move(fetch), {interval, m_config.firstRetryDelay, m_config.maxRetryDelay}, this);
    m_pollers.insert(key, poller);
    return poller;
}

template<typename Snapshot>
ListenerRegistration DocumentClient::listen(const QString &key, std::chrono::milliseconds interval,
                                            ReadFunction<Snapshot> read, const QObject *context,
                                            std::function<void(CloudResult<Snapshot>)> done)
{
    DocumentPoller *poller = pollerFor(
        key, interval,
        [read = std::move(read)](const QObject *pollContext,
                                 std::function<void(const DocumentPoller::Result &)> finish) {
            return read(pollContext, [finish](const CloudResult<Snapshot> &result) {
                finish(result ? DocumentPoller::Result(PollSnapshot(result.value()))
                              : DocumentPoller::Result(result.error()));
            });
        });
    const quint64 id = poller->addListener(context, [done = std::move(done)](const DocumentPoller::Result &result) {
        done(result ? CloudResult<Snapshot>(std::get<Snapshot>(result.value()))
                    : CloudResult<Snapshot>(result.error()));
    });
    return ListenerRegistration(poller, id);
}

ListenerRegistration DocumentClient::addDocumentListener(const DocumentPath &path, const QObject *context,
                                                         DocumentCallback done)
{
    return listen<DocumentSnapshot>(
        QStringLiteral("document:") + QString::fromLatin1(path.encoded()), m_config.documentPollInterval,
        [this, path](const QObject *pollContext, DocumentCallback finish) {
            return getDocument(path, pollContext, std::move(finish));
        },
        context, std::move(done));
}

ListenerRegistration DocumentClient::addQueryListener(const DocumentQuery &query, const QObject *context,
                                                      QueryCallback done)
{
    return listen<QuerySnapshot>(
        QStringLiteral("query:") + query.key(), m_config.queryPollInterval,
        [this, query](const QObject *pollContext, QueryCallback finish) {
            return runQuery(query, pollContext, std::move(finish));
        },
        context, std::move(done));
}

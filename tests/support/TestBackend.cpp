#include "TestBackend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

#include "cloud/DocumentCodec.h"
#include "cloud/DocumentValue.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"

namespace {

const QString kDocumentsPrefix = QStringLiteral("/databases/(default)/documents");
constexpr double kServerGraceSeconds = 60;
constexpr double kInstantReleaseCooldownSeconds = 7 * 86400;

QByteArray jsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray jsonBytes(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray base64Url(const QByteArray &data)
{
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString randomText(int length, const QString &alphabet)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet.at(QRandomGenerator::global()->bounded(static_cast<int>(alphabet.size())));
    return text;
}

QString randomId(int length = 20)
{
    return randomText(length, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
}

// The error form of the Google APIs: {"error": {"code", "message", "status"}}.
QByteArray apiError(int code, const QString &message, const QString &status)
{
    return jsonBytes(QJsonObject {{QStringLiteral("error"),
                                   QJsonObject {{QStringLiteral("code"), code},
                                                {QStringLiteral("message"), message},
                                                {QStringLiteral("status"), status}}}});
}

QJsonObject failure(const QString &reason)
{
    return {{QStringLiteral("success"), false}, {QStringLiteral("reason"), reason}};
}

QJsonObject success(QJsonObject extra = {})
{
    extra.insert(QStringLiteral("success"), true);
    return extra;
}

// A JSON number that is a whole number, as the functions read their integer arguments.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

TestBackend::Answer TestBackend::Answer::json(int status, const QJsonObject &body)
{
    return raw(status, jsonBytes(body));
}

TestBackend::Answer TestBackend::Answer::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    Answer answer;
    answer.kind = Kind::reply;
    answer.status = status;
    answer.body = body;
    answer.contentType = contentType;
    return answer;
}

TestBackend::Answer TestBackend::Answer::redirect(int status, const QString &location)
{
    Answer answer = raw(status, {}, {});
    answer.headers.append({QByteArrayLiteral("Location"), location.toUtf8()});
    return answer;
}

TestBackend::Answer TestBackend::Answer::result(const QJsonObject &result)
{
    return json(200, {{QStringLiteral("result"), result}});
}

TestBackend::Answer TestBackend::Answer::delayed(std::chrono::milliseconds delay)
{
    Answer answer;
    answer.kind = Kind::pass;
    answer.delay = delay;
    return answer;
}

TestBackend::Answer TestBackend::Answer::hanging()
{
    Answer answer;
    answer.kind = Kind::hang;
    return answer;
}

TestBackend::Answer TestBackend::Answer::held()
{
    Answer answer;
    answer.kind = Kind::hold;
    return answer;
}

TestBackend::Answer TestBackend::Answer::dropped()
{
    Answer answer;
    answer.kind = Kind::drop;
    return answer;
}

QJsonObject TestBackend::LoggedRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

TestBackend::TestBackend(const QString &projectId, QObject *parent)
    : QObject(parent)
    , m_server(new TestHttpServer([this](const TestHttpServer::Request &request,
                                         TestHttpServer::Responder responder) { handle(request, responder); },
                                  this))
    , m_projectId(projectId)
    , m_apiKey(QStringLiteral("test-api-key-") + randomId(12))
{
}

TestBackend::~TestBackend() = default;

bool TestBackend::start(quint16 port)
{
    if (!m_server->listen(port ? port : m_port))
        return false;
    m_port = m_server->port();
    return true;
}

void TestBackend::stop()
{
    m_server->close();
    m_held.clear();
}

bool TestBackend::isRunning() const
{
    return m_server->isListening();
}

QString TestBackend::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

CloudConfig TestBackend::config() const
{
    CloudConfig config;
    config.projectId = m_projectId;
    config.apiKey = m_apiKey;
    config.authEndpoint = origin();
    config.tokenEndpoint = origin();
    config.documentsEndpoint = origin();
    config.functionsBaseUrl = origin() + QStringLiteral("/functions/");
    config.documentPollInterval = std::chrono::seconds(5);
    config.queryPollInterval = std::chrono::seconds(10);
    config.firstRetryDelay = std::chrono::seconds(1);
    config.maxRetryDelay = std::chrono::seconds(8);
    return config;
}

double TestBackend::now() const
{
    return static_cast<double>(Clock::current().now().toMSecsSinceEpoch()) / 1000.0;
}

// ---- scripting and the request log ----

void TestBackend::scriptOnce(const QString &route, const Answer &answer)
{
    m_onceScripts[route].append(answer);
}

void TestBackend::scriptAlways(const QString &route, const Answer &answer)
{
    m_standingScripts.insert(route, answer);
}

void TestBackend::clearScripts()
{
    m_onceScripts.clear();
    m_standingScripts.clear();
}

std::optional<TestBackend::Answer> TestBackend::takeScript(const LoggedRequest &request)
{
    const QStringList keys {request.route + QLatin1Char(':') + request.detail, request.route};
    for (const QString &key : keys) {
        auto it = m_onceScripts.find(key);
        if (it != m_onceScripts.end() && !it->isEmpty())
            return it->takeFirst();
    }
    for (const QString &key : keys) {
        if (m_standingScripts.contains(key))
            return m_standingScripts.value(key);
    }
    return std::nullopt;
}

void TestBackend::releaseHeld(const QString &route)
{
    QList<Held> release;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (route.isEmpty() || it->route == route) {
            release.append(*it);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    for (Held &held : release) {
        const Reply reply = serve(held.request);
        held.responder.respond(reply.status, reply.body);
    }
}

QList<TestBackend::LoggedRequest> TestBackend::requests(const QString &route) const
{
    if (route.isEmpty())
        return m_log;
    QList<LoggedRequest> matching;
    for (const LoggedRequest &request : m_log) {
        if (request.route == route || request.route + QLatin1Char(':') + request.detail == route)
            matching.append(request);
    }
    return matching;
}

TestBackend::LoggedRequest TestBackend::classify(const TestHttpServer::Request &request) const
{
    LoggedRequest logged;
    logged.method = request.method;
    logged.path = request.path;
    logged.query = request.query;
    logged.headers = request.headers;
    logged.body = request.body;

    const QString path = QString::fromLatin1(request.path);
    if (path == QLatin1String("/v1/accounts:signInWithCustomToken")) {
        logged.route = QStringLiteral("signIn");
    } else if (path == QLatin1String("/v1/token")) {
        logged.route = QStringLiteral("refresh");
    } else if (path.startsWith(QLatin1String("/functions/"))) {
        logged.route = QUrl::fromPercentEncoding(request.path.mid(11));
    } else if (path.startsWith(QLatin1String("/files/"))) {
        logged.route = QStringLiteral("file");
        logged.detail = QUrl::fromPercentEncoding(request.path.mid(7));
    } else {
        const QString prefix = QStringLiteral("/v1/projects/") + m_projectId + kDocumentsPrefix;
        if (!path.startsWith(prefix)) {
            logged.route = QStringLiteral("unknown");
            return logged;
        }
        QString rest = path.mid(prefix.size());
        QString method;
        const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0 && !rest.mid(colon).contains(QLatin1Char('/'))) {
            method = rest.mid(colon + 1);
            rest.truncate(colon);
        }
        QStringList segments;
        for (const QString &segment : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            segments.append(QUrl::fromPercentEncoding(segment.toLatin1()));
        logged.detail = segments.join(QLatin1Char('/'));
        if (method == QLatin1String("runQuery")) {
            logged.route = QStringLiteral("runQuery");
            // The detail of a query is its collection.
            const QString collection = QJsonDocument::fromJson(request.body)
                                           .object()
                                           .value(QLatin1String("structuredQuery"))
                                           .toObject()
                                           .value(QLatin1String("from"))
                                           .toArray()
                                           .first()
                                           .toObject()
                                           .value(QLatin1String("collectionId"))
                                           .toString();
            logged.detail = logged.detail.isEmpty() ? collection : logged.detail + QLatin1Char('/') + collection;
        } else if (method == QLatin1String("batchGet")) {
            logged.route = QStringLiteral("batchGet");
        } else if (!method.isEmpty()) {
            logged.route = QStringLiteral("unknown");
        } else if (request.method == "DELETE") {
            logged.route = QStringLiteral("delete");
        } else {
            logged.route = QStringLiteral("get");
        }
    }
    return logged;
}

void TestBackend::handle(const TestHttpServer::Request &request, TestHttpServer::Responder responder)
{
    const LoggedRequest logged = classify(request);
    m_log.append(logged);
    const std::optional<Answer> script = takeScript(logged);
    if (!script) {
        const Reply reply = serve(logged);
        responder.respond(reply.status, reply.body);
        return;
    }
    switch (script->kind) {
    case Answer::Kind::reply:
    case Answer::Kind::pass:
        if (script->delay.count() > 0) {
            Scheduler::current().after(script->delay, this, [this, answer = *script, logged, responder]() mutable {
                if (answer.kind == Answer::Kind::reply) {
                    responder.respond(answer.status, answer.body, answer.contentType, answer.headers);
                } else {
                    const Reply reply = serve(logged);
                    responder.respond(reply.status, reply.body);
                }
            });
        } else if (script->kind == Answer::Kind::reply) {
            responder.respond(script->status, script->body, script->contentType, script->headers);
        } else {
            const Reply reply = serve(logged);
            responder.respond(reply.status, reply.body);
        }
        break;
    case Answer::Kind::hang:
        break;
    case Answer::Kind::hold:
        m_held.append({logged.route, logged, responder});
        break;
    case Answer::Kind::drop:
        responder.dropConnection();
        break;
    }
}

TestBackend::Reply TestBackend::serve(const LoggedRequest &request)
{
    if (request.route == QLatin1String("signIn"))
        return serveSignIn(request);
    if (request.route == QLatin1String("refresh"))
        return serveRefresh(request);
    if (request.route == QLatin1String("get") || request.route == QLatin1String("delete")
        || request.route == QLatin1String("runQuery") || request.route == QLatin1String("batchGet"))
        return serveDocuments(request);
    if (request.path.startsWith("/functions/"))
        return serveFunction(request);
    if (request.route == QLatin1String("file") && request.method == "GET" && m_files.contains(request.detail))
        return {200, m_files.value(request.detail)};
    return {404, apiError(404, QStringLiteral("Not Found"), QStringLiteral("NOT_FOUND"))};
}

// ---- files ----

void TestBackend::setFile(const QString &name, const QByteArray &bytes)
{
    m_files.insert(name, bytes);
}

QString TestBackend::fileUrl(const QString &name) const
{
    return origin() + QStringLiteral("/files/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// ---- authentication ----

QString TestBackend::mintCustomToken(const QString &uid)
{
    const QByteArray header = base64Url(R"({"alg":"RS256","typ":"JWT"})");
    const QByteArray claims
        = base64Url(jsonBytes(QJsonObject {{QStringLiteral("uid"), uid}, {QStringLiteral("n"), randomId(8)}}));
    const QString token = QString::fromLatin1(header + '.' + claims + '.' + base64Url(randomId(16).toLatin1()));
    m_customTokens.insert(token);
    return token;
}

QString TestBackend::issueIdToken(const QString &uid)
{
    const double issued = std::floor(now());
    const double expires = issued + static_cast<double>(m_idTokenLifetime.count());
    const QByteArray header = base64Url(R"({"alg":"RS256","typ":"JWT"})");
    const QByteArray claims = base64Url(jsonBytes(QJsonObject {
        {QStringLiteral("iss"), QStringLiteral("https://securetoken.google.com/") + m_projectId},
        {QStringLiteral("aud"), m_projectId},
        {QStringLiteral("user_id"), uid},
        {QStringLiteral("sub"), uid},
        {QStringLiteral("iat"), issued},
        {QStringLiteral("exp"), expires},
        {QStringLiteral("n"), static_cast<double>(++m_tokenCounter)},
    }));
    const QString token = QString::fromLatin1(header + '.' + claims + '.' + base64Url(randomId(24).toLatin1()));
    m_idTokens.insert(token, {uid, expires, true});
    return token;
}

QJsonObject TestBackend::issueSession(const QString &uid, bool camelCase)
{
    const QString idToken = issueIdToken(uid);
    const QString refreshToken = QStringLiteral("rt-") + randomId(40);
    m_refreshTokens.insert(refreshToken, {uid, false});
    const QString lifetime = QString::number(m_idTokenLifetime.count());
    if (camelCase) {
        return {{QStringLiteral("idToken"), idToken},
                {QStringLiteral("refreshToken"), refreshToken},
                {QStringLiteral("expiresIn"), lifetime},
                {QStringLiteral("isNewUser"), false}};
    }
    return {{QStringLiteral("id_token"), idToken},    {QStringLiteral("refresh_token"), refreshToken},
            {QStringLiteral("expires_in"), lifetime}, {QStringLiteral("token_type"), QStringLiteral("Bearer")},
            {QStringLiteral("user_id"), uid},         {QStringLiteral("project_id"), m_projectId}};
}

void TestBackend::revokeRefreshTokens(const QString &uid)
{
    for (RefreshToken &token : m_refreshTokens) {
        if (token.uid == uid)
            token.revoked = true;
    }
}

void TestBackend::setUserDisabled(const QString &uid, bool disabled)
{
    if (disabled)
        m_disabledUsers.insert(uid);
    else
        m_disabledUsers.remove(uid);
}

void TestBackend::invalidateIdTokens()
{
    for (IdToken &token : m_idTokens)
        token.valid = false;
}

QStringList TestBackend::issuedSecrets() const
{
    QStringList secrets
        = m_idTokens.keys() + m_refreshTokens.keys() + QStringList(m_customTokens.begin(), m_customTokens.end());
    secrets.append(m_apiKey);
    return secrets;
}

TestBackend::Reply TestBackend::serveSignIn(const LoggedRequest &request)
{
    if (QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("key")) != m_apiKey)
        return {400,
                apiError(400, QStringLiteral("API key not valid. Please pass a valid API key."),
                         QStringLiteral("INVALID_ARGUMENT"))};
    const QString token = request.json().value(QLatin1String("token")).toString();
    if (!m_customTokens.contains(token))
        return {400, apiError(400, QStringLiteral("INVALID_CUSTOM_TOKEN"), QStringLiteral("INVALID_ARGUMENT"))};
    const QStringList parts = token.split(QLatin1Char('.'));
    const QString uid
        = QJsonDocument::fromJson(QByteArray::fromBase64(parts.value(1).toLatin1(), QByteArray::Base64UrlEncoding))
              .object()
              .value(QLatin1String("uid"))
              .toString();
    if (m_disabledUsers.contains(uid))
        return {400, apiError(400, QStringLiteral("USER_DISABLED"), QStringLiteral("INVALID_ARGUMENT"))};
    return {200, jsonBytes(issueSession(uid, true))};
}

TestBackend::Reply TestBackend::serveRefresh(const LoggedRequest &request)
{
    if (QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("key")) != m_apiKey)
        return {400,
                apiError(400, QStringLiteral("API key not valid. Please pass a valid API key."),
                         QStringLiteral("INVALID_ARGUMENT"))};
    const QUrlQuery form(QString::fromLatin1(request.body));
    if (form.queryItemValue(QStringLiteral("grant_type")) != QLatin1String("refresh_token"))
        return {400, apiError(400, QStringLiteral("INVALID_GRANT_TYPE"), QStringLiteral("INVALID_ARGUMENT"))};
    const QString refreshToken = form.queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded);
    const auto it = m_refreshTokens.constFind(refreshToken);
    if (it == m_refreshTokens.constEnd())
        return {400, apiError(400, QStringLiteral("INVALID_REFRESH_TOKEN"), QStringLiteral("INVALID_ARGUMENT"))};
    if (it->revoked)
        return {400, apiError(400, QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("INVALID_ARGUMENT"))};
    if (m_disabledUsers.contains(it->uid))
        return {400, apiError(400, QStringLiteral("USER_DISABLED"), QStringLiteral("INVALID_ARGUMENT"))};
    const QString uid = it->uid;
    QJsonObject session = issueSession(uid, false);
    // The refresh token stays the same across refreshes, as the real service does.
    m_refreshTokens.remove(session.value(QLatin1String("refresh_token")).toString());
    session.insert(QStringLiteral("refresh_token"), refreshToken);
    return {200, jsonBytes(session)};
}

std::optional<TestBackend::Reply> TestBackend::authenticate(const LoggedRequest &request,
                                                            std::optional<QString> &uid) const
{
    uid.reset();
    if (!request.hasHeader("authorization"))
        return std::nullopt;
    const QByteArray header = request.header("authorization");
    const Reply unauthenticated {401,
                                 apiError(401, QStringLiteral("Request had invalid authentication credentials."),
                                          QStringLiteral("UNAUTHENTICATED"))};
    if (!header.startsWith("Bearer "))
        return unauthenticated;
    const auto it = m_idTokens.constFind(QString::fromLatin1(header.mid(7)));
    if (it == m_idTokens.constEnd() || !it->valid || now() >= it->expiresAt)
        return unauthenticated;
    uid = it->uid;
    return std::nullopt;
}

// ---- documents ----

void TestBackend::setDocument(const QString &path, const QVariantMap &fields)
{
    setDocumentJson(path, DocumentCodec::encodeFields(fields));
}

void TestBackend::setDocumentJson(const QString &path, const QJsonObject &typedFields)
{
    StoredDocument &document = m_documents[path];
    const QString time = nextUpdateTime();
    if (document.createTime.isEmpty())
        document.createTime = time;
    document.updateTime = time;
    document.fields = typedFields;
}

void TestBackend::patchDocument(const QString &path, const QVariantMap &fields)
{
    QJsonObject merged = m_documents.value(path).fields;
    const QJsonObject patch = DocumentCodec::encodeFields(fields);
    for (auto it = patch.constBegin(); it != patch.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    setDocumentJson(path, merged);
}

void TestBackend::removeDocument(const QString &path)
{
    m_documents.remove(path);
}

std::optional<QVariantMap> TestBackend::document(const QString &path) const
{
    const auto it = m_documents.constFind(path);
    if (it == m_documents.constEnd())
        return std::nullopt;
    return DocumentCodec::decodeFields(it->fields);
}

QStringList TestBackend::documentPaths(const QString &prefix) const
{
    QStringList paths;
    for (auto it = m_documents.constBegin(); it != m_documents.constEnd(); ++it) {
        if (it.key().startsWith(prefix))
            paths.append(it.key());
    }
    return paths;
}

QString TestBackend::nextUpdateTime()
{
    // Microseconds from a counter keep every write's time distinct even when the clock stands still.
    const QDateTime time = Clock::current().now().toUTC();
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
        + QStringLiteral("%1Z").arg(++m_updateCounter % 1000, 3, 10, QLatin1Char('0'));
}

QJsonObject TestBackend::restDocument(const QString &path) const
{
    const StoredDocument document = m_documents.value(path);
    QJsonObject rest {{QStringLiteral("name"),
                       QStringLiteral("projects/") + m_projectId + kDocumentsPrefix + QLatin1Char('/') + path},
                      {QStringLiteral("createTime"), document.createTime},
                      {QStringLiteral("updateTime"), document.updateTime}};
    if (!document.fields.isEmpty())
        rest.insert(QStringLiteral("fields"), document.fields);
    return rest;
}

bool TestBackend::mayRead(const std::optional<QString> &uid, const QStringList &segments) const
{
    const QString path = segments.join(QLatin1Char('/'));
    if (path == QLatin1String("config/feedback"))
        return true;
    if (!uid)
        return false;
    if (segments.size() >= 2 && segments.at(0) == QLatin1String("users")) {
        if (segments.at(1) == *uid)
            return true;
        if (segments.size() != 2)
            return false;
        // A friend's user document: the reader lists them as a friend.
        const auto own = document(QStringLiteral("users/") + *uid);
        const auto friends = own ? DocumentValue::textList(own->value(QStringLiteral("friendIds"))) : std::nullopt;
        return friends && friends->contains(segments.at(1));
    }
    if (segments.size() == 2
        && (segments.at(0) == QLatin1String("challenges") || segments.at(0) == QLatin1String("soloChallenges"))) {
        const auto challenge = document(path);
        if (!challenge)
            return false;
        if (challenge->value(QStringLiteral("creatorUid")) == *uid)
            return true;
        return segments.at(0) == QLatin1String("challenges") && challenge->value(QStringLiteral("opponentUid")) == *uid;
    }
    return false;
}

TestBackend::Reply TestBackend::serveDocuments(const LoggedRequest &request)
{
    std::optional<QString> uid;
    if (const auto refused = authenticate(request, uid))
        return *refused;
    const Reply denied {
        403,
        apiError(403, QStringLiteral("Missing or insufficient permissions."), QStringLiteral("PERMISSION_DENIED"))};
    const QString readTime = nextUpdateTime();

    if (request.route == QLatin1String("get")) {
        const QStringList segments = request.detail.split(QLatin1Char('/'));
        if (segments.size() % 2 != 0)
            return {400, apiError(400, QStringLiteral("Invalid document path"), QStringLiteral("INVALID_ARGUMENT"))};
        if (!mayRead(uid, segments))
            return denied;
        if (!m_documents.contains(request.detail))
            return {404, apiError(404, QStringLiteral("Document not found."), QStringLiteral("NOT_FOUND"))};
        return {200, jsonBytes(restDocument(request.detail))};
    }

    if (request.route == QLatin1String("delete")) {
        const QStringList segments = request.detail.split(QLatin1Char('/'));
        const bool ownDevice = uid && segments.size() == 4 && segments.at(0) == QLatin1String("users")
            && segments.at(1) == *uid && segments.at(2) == QLatin1String("macDevices");
        if (!ownDevice)
            return denied;
        m_documents.remove(request.detail);
        return {200, "{}"};
    }

    if (request.route == QLatin1String("batchGet")) {
        QJsonArray answers;
        const QString prefix = QStringLiteral("projects/") + m_projectId + kDocumentsPrefix + QLatin1Char('/');
        for (const QJsonValue &name : request.json().value(QLatin1String("documents")).toArray()) {
            const QString path = name.toString().mid(prefix.size());
            if (!name.toString().startsWith(prefix) || !mayRead(uid, path.split(QLatin1Char('/'))))
                return denied;
            if (m_documents.contains(path))
                answers.append(QJsonObject {{QStringLiteral("found"), restDocument(path)},
                                            {QStringLiteral("readTime"), readTime}});
            else
                answers.append(QJsonObject {{QStringLiteral("missing"), name}, {QStringLiteral("readTime"), readTime}});
        }
        return {200, jsonBytes(answers)};
    }

    // runQuery: equality filters only, as the app asks.
    const QJsonObject query = request.json().value(QLatin1String("structuredQuery")).toObject();
    QList<QJsonObject> fieldFilters;
    const QJsonObject where = query.value(QLatin1String("where")).toObject();
    if (where.contains(QLatin1String("fieldFilter"))) {
        fieldFilters.append(where.value(QLatin1String("fieldFilter")).toObject());
    } else if (where.contains(QLatin1String("compositeFilter"))) {
        for (const QJsonValue &filter :
             where.value(QLatin1String("compositeFilter")).toObject().value(QLatin1String("filters")).toArray())
            fieldFilters.append(filter.toObject().value(QLatin1String("fieldFilter")).toObject());
    }
    QList<QPair<QString, QVariant>> filters;
    for (const QJsonObject &filter : fieldFilters) {
        if (filter.value(QLatin1String("op")).toString() != QLatin1String("EQUAL"))
            return {400, apiError(400, QStringLiteral("Unsupported filter"), QStringLiteral("INVALID_ARGUMENT"))};
        QString field = filter.value(QLatin1String("field")).toObject().value(QLatin1String("fieldPath")).toString();
        if (field.startsWith(QLatin1Char('`')) && field.endsWith(QLatin1Char('`')) && field.size() >= 2) {
            field = field.mid(1, field.size() - 2);
            field.replace(QLatin1String("\\`"), QLatin1String("`"));
            field.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        }
        filters.append({field, DocumentCodec::decodeValue(filter.value(QLatin1String("value")))});
    }
    const QStringList collection = request.detail.split(QLatin1Char('/'));
    const auto hasFilter = [&filters, &uid](const char *field) {
        return std::any_of(filters.begin(), filters.end(), [&](const QPair<QString, QVariant> &filter) {
            return filter.first == QLatin1String(field) && filter.second == QVariant(*uid);
        });
    };
    bool allowed = false;
    if (uid) {
        if (collection.size() >= 3 && collection.at(0) == QLatin1String("users") && collection.at(1) == *uid)
            allowed = true;
        else if (request.detail == QLatin1String("challenges"))
            allowed = hasFilter("creatorUid") || hasFilter("opponentUid");
        else if (request.detail == QLatin1String("soloChallenges"))
            allowed = hasFilter("creatorUid");
    }
    if (!allowed)
        return denied;
    QJsonArray answers;
    for (auto it = m_documents.constBegin(); it != m_documents.constEnd(); ++it) {
        const QStringList segments = it.key().split(QLatin1Char('/'));
        if (segments.size() != collection.size() + 1 || !it.key().startsWith(request.detail + QLatin1Char('/')))
            continue;
        const QVariantMap fields = DocumentCodec::decodeFields(it->fields);
        const bool matches = std::all_of(filters.begin(), filters.end(), [&fields](const QPair<QString, QVariant> &f) {
            return fields.contains(f.first) && fields.value(f.first) == f.second;
        });
        if (matches)
            answers.append(QJsonObject {{QStringLiteral("document"), restDocument(it.key())},
                                        {QStringLiteral("readTime"), readTime}});
    }
    if (answers.isEmpty())
        answers.append(QJsonObject {{QStringLiteral("readTime"), readTime}});
    return {200, jsonBytes(answers)};
}

// ---- functions ----

TestBackend::Reply TestBackend::serveFunction(const LoggedRequest &request)
{
    const Reply unauthenticated {
        401,
        jsonBytes(QJsonObject {{QStringLiteral("error"),
                                QJsonObject {{QStringLiteral("message"), QStringLiteral("Unauthenticated")},
                                             {QStringLiteral("status"), QStringLiteral("UNAUTHENTICATED")}}}})};
    std::optional<QString> uid;
    if (authenticate(request, uid))
        return unauthenticated;
    const QJsonDocument body = QJsonDocument::fromJson(request.body);
    if (request.method != "POST" || !body.object().value(QLatin1String("data")).isObject()) {
        return {
            400,
            jsonBytes(QJsonObject {{QStringLiteral("error"),
                                    QJsonObject {{QStringLiteral("message"), QStringLiteral("Bad Request")},
                                                 {QStringLiteral("status"), QStringLiteral("INVALID_ARGUMENT")}}}})};
    }
    const QString name = request.route;
    const bool anonymous = name == QLatin1String("createLoginRequest") || name == QLatin1String("redeemLoginRequest");
    if (!anonymous && !uid)
        return unauthenticated;
    const QJsonObject result = callFunction(name, body.object().value(QLatin1String("data")).toObject(), uid);
    if (result.isEmpty())
        return {404,
                jsonBytes(QJsonObject {{QStringLiteral("error"),
                                        QJsonObject {{QStringLiteral("message"), QStringLiteral("Not Found")},
                                                     {QStringLiteral("status"), QStringLiteral("NOT_FOUND")}}}})};
    return {200, jsonBytes(QJsonObject {{QStringLiteral("result"), result}})};
}

QJsonObject TestBackend::callFunction(const QString &name, const QJsonObject &data, const std::optional<QString> &uid)
{
    if (name == QLatin1String("createLoginRequest"))
        return createLoginRequest(data);
    if (name == QLatin1String("redeemLoginRequest"))
        return redeemLoginRequest(data);
    const QString user = uid.value_or(QString());
    if (name == QLatin1String("spendTokensFromMac"))
        return spend(user, data);
    if (name == QLatin1String("startHardBlockSessionFromMac"))
        return startHard(user, data);
    if (name == QLatin1String("claimHardBlockRewardFromMac"))
        return claimHard(user, data);
    if (name == QLatin1String("cancelHardBlockSessionFromMac"))
        return cancelHard(user, data);
    if (name == QLatin1String("surrenderHardBlockSessionFromMac"))
        return surrenderHard(user, data);
    if (name == QLatin1String("consumeInstantReleaseFromMac"))
        return instantRelease(user, data);
    if (name == QLatin1String("reportMacUsageFromMac"))
        return reportUsage(user, data);
    return {};
}

QJsonObject TestBackend::createLoginRequest(const QJsonObject &data)
{
    const QString deviceName = data.value(QLatin1String("deviceName")).toString();
    const QString deviceId = data.value(QLatin1String("deviceId")).toString();
    if (deviceName.isEmpty() || deviceId.isEmpty())
        return failure(QStringLiteral("invalid_argument"));
    // Letters and digits a person can tell apart when typing the code.
    const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    PairingRequest request;
    request.rid = randomId();
    // Eight characters; the Mac shows them as two groups of four.
    request.code = randomText(8, alphabet);
    request.secret = randomId(32);
    request.deviceId = deviceId;
    request.deviceName = deviceName;
    request.state = QStringLiteral("pending");
    request.expiresAt = now() + 600;
    m_pairing.append(request);
    return success({{QStringLiteral("rid"), request.rid},
                    {QStringLiteral("code"), request.code},
                    {QStringLiteral("secret"), request.secret}});
}

QJsonObject TestBackend::redeemLoginRequest(const QJsonObject &data)
{
    const QString rid = data.value(QLatin1String("rid")).toString();
    for (PairingRequest &request : m_pairing) {
        if (request.rid != rid)
            continue;
        if (request.secret != data.value(QLatin1String("secret")).toString())
            return {{QStringLiteral("status"), QStringLiteral("forbidden")}};
        if (request.state == QLatin1String("redeemed"))
            return {{QStringLiteral("status"), QStringLiteral("used")}};
        if (request.state == QLatin1String("confirmed")) {
            request.state = QStringLiteral("redeemed");
            return {{QStringLiteral("status"), QStringLiteral("ok")},
                    {QStringLiteral("token"), mintCustomToken(request.uid)}};
        }
        if (now() >= request.expiresAt)
            return {{QStringLiteral("status"), QStringLiteral("expired")}};
        return {{QStringLiteral("status"), QStringLiteral("pending")}};
    }
    return {{QStringLiteral("status"), QStringLiteral("not_found")}};
}

bool TestBackend::confirmPairing(const QString &ridOrCode, const QString &uid)
{
    const QString typed = ridOrCode.toUpper().remove(QLatin1Char('-'));
    for (PairingRequest &request : m_pairing) {
        if ((request.rid != ridOrCode && request.code != typed) || request.state != QLatin1String("pending")
            || now() >= request.expiresAt)
            continue;
        request.state = QStringLiteral("confirmed");
        request.uid = uid;
        setDocument(
            QStringLiteral("users/%1/macDevices/%2").arg(uid, request.deviceId),
            {{QStringLiteral("deviceName"), request.deviceName}, {QStringLiteral("linkedAt"), Clock::current().now()}});
        return true;
    }
    return false;
}

QJsonObject TestBackend::lastPairingRequest() const
{
    if (m_pairing.isEmpty())
        return {};
    const PairingRequest &request = m_pairing.last();
    return {{QStringLiteral("rid"), request.rid},
            {QStringLiteral("code"), request.code},
            {QStringLiteral("deviceId"), request.deviceId},
            {QStringLiteral("deviceName"), request.deviceName},
            {QStringLiteral("state"), request.state}};
}

bool TestBackend::isMacLinked(const QString &uid) const
{
    return !documentPaths(QStringLiteral("users/%1/macDevices/").arg(uid)).isEmpty();
}

qint64 TestBackend::balance(const QString &uid) const
{
    const auto user = document(QStringLiteral("users/") + uid);
    if (!user)
        return 0;
    if (const auto value = DocumentValue::integer(user->value(QStringLiteral("progressTokenBalance"))))
        return *value;
    return DocumentValue::integer(user->value(QStringLiteral("tokens"))).value_or(0);
}

void TestBackend::changeBalance(const QString &uid, qint64 delta, const QString &description, const QString &type)
{
    const QString path = QStringLiteral("users/") + uid;
    QVariantList transactions
        = DocumentValue::list(document(path).value_or(QVariantMap()).value(QStringLiteral("progressTokenTransactions")))
              .value_or(QVariantList());
    transactions.prepend(
        QVariantMap {{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                     {QStringLiteral("date"), now()},
                     {QStringLiteral("amount"), delta},
                     {QStringLiteral("description"), description},
                     {QStringLiteral("category"), QStringLiteral("mac_unlock")},
                     {QStringLiteral("type"), type}});
    patchDocument(path,
                  {{QStringLiteral("progressTokenBalance"), balance(uid) + delta},
                   {QStringLiteral("progressTokenTransactions"), transactions}});
}

QJsonObject TestBackend::spend(const QString &uid, const QJsonObject &data)
{
    const QString key = data.value(QLatin1String("idempotencyKey")).toString();
    const auto amount = wholeNumber(data.value(QLatin1String("amount")));
    if (key.isEmpty())
        return failure(QStringLiteral("invalid_argument"));
    if (!amount || *amount <= 0)
        return failure(QStringLiteral("invalid_amount"));
    const QString spendKey = uid + QLatin1Char('/') + key;
    if (m_spends.contains(spendKey))
        return m_spends.value(spendKey);
    QJsonObject answer;
    if (!document(QStringLiteral("users/") + uid))
        answer = failure(QStringLiteral("user_not_found"));
    else if (!isMacLinked(uid))
        answer = failure(QStringLiteral("not_mac_linked"));
    else if (balance(uid) < *amount)
        answer = failure(QStringLiteral("insufficient_balance"));
    if (answer.isEmpty()) {
        changeBalance(uid, -*amount, data.value(QLatin1String("description")).toString(), QStringLiteral("spent"));
        answer = success({{QStringLiteral("balance"), static_cast<double>(balance(uid))}});
    }
    // The same key gets the same answer, whether it charged or not.
    m_spends.insert(spendKey, answer);
    return answer;
}

QJsonObject TestBackend::startHard(const QString &uid, const QJsonObject &data)
{
    const QString sessionId = data.value(QLatin1String("sessionId")).toString();
    const auto stake = wholeNumber(data.value(QLatin1String("stakedTokens")));
    const auto duration = wholeNumber(data.value(QLatin1String("durationMin")));
    if (QUuid::fromString(sessionId).isNull())
        return failure(QStringLiteral("invalid_session_id"));
    if (!stake || *stake <= 0)
        return failure(QStringLiteral("invalid_stake"));
    if (!duration || *duration <= 0 || *duration > 24 * 60)
        return failure(QStringLiteral("invalid_duration"));
    if (m_sessions.contains(sessionId)) {
        if (m_sessions.value(sessionId).value(QLatin1String("uid")).toString() != uid)
            return failure(QStringLiteral("invalid_session_id"));
        return success({{QStringLiteral("alreadyStarted"), true}});
    }
    if (!document(QStringLiteral("users/") + uid))
        return failure(QStringLiteral("user_not_found"));
    if (!isMacLinked(uid))
        return failure(QStringLiteral("not_mac_linked"));
    if (balance(uid) < *stake)
        return failure(QStringLiteral("insufficient_balance"));
    changeBalance(uid, -*stake, QStringLiteral("Hard Block commitment"), QStringLiteral("spent"));
    m_sessions.insert(sessionId,
                      {{QStringLiteral("uid"), uid},
                       {QStringLiteral("stake"), static_cast<double>(*stake)},
                       {QStringLiteral("durationMin"), static_cast<double>(*duration)},
                       {QStringLiteral("startedAt"), now()},
                       {QStringLiteral("state"), QStringLiteral("active")}});
    return success();
}

QJsonObject TestBackend::hardSession(const QString &sessionId) const
{
    return m_sessions.value(sessionId);
}

QJsonObject TestBackend::claimHard(const QString &uid, const QJsonObject &data)
{
    const QString sessionId = data.value(QLatin1String("sessionId")).toString();
    QJsonObject session = m_sessions.value(sessionId);
    if (session.isEmpty() || session.value(QLatin1String("uid")).toString() != uid)
        return failure(QStringLiteral("session_not_found"));
    const QString state = session.value(QLatin1String("state")).toString();
    if (state == QLatin1String("claimed"))
        return success();
    if (state != QLatin1String("active"))
        return failure(QStringLiteral("session_not_active"));
    const double endsAt = session.value(QLatin1String("startedAt")).toDouble()
        + session.value(QLatin1String("durationMin")).toDouble() * 60;
    if (now() < endsAt)
        return failure(QStringLiteral("not_expired_yet"));
    const auto stake = static_cast<qint64>(session.value(QLatin1String("stake")).toDouble());
    changeBalance(uid, stake, QStringLiteral("Hard Block reward"), QStringLiteral("earned"));
    session.insert(QStringLiteral("state"), QStringLiteral("claimed"));
    m_sessions.insert(sessionId, session);
    return success();
}

QJsonObject TestBackend::cancelHard(const QString &uid, const QJsonObject &data)
{
    const QString sessionId = data.value(QLatin1String("sessionId")).toString();
    QJsonObject session = m_sessions.value(sessionId);
    if (session.isEmpty() || session.value(QLatin1String("uid")).toString() != uid)
        return failure(QStringLiteral("session_not_found"));
    const QString state = session.value(QLatin1String("state")).toString();
    if (state == QLatin1String("cancelled"))
        return success();
    if (state != QLatin1String("active"))
        return failure(QStringLiteral("session_not_active"));
    if (now() > session.value(QLatin1String("startedAt")).toDouble() + kServerGraceSeconds)
        return failure(QStringLiteral("grace_window_expired"));
    const auto stake = static_cast<qint64>(session.value(QLatin1String("stake")).toDouble());
    changeBalance(uid, stake, QStringLiteral("Hard Block refund"), QStringLiteral("refund"));
    session.insert(QStringLiteral("state"), QStringLiteral("cancelled"));
    m_sessions.insert(sessionId, session);
    return success();
}

QJsonObject TestBackend::surrenderHard(const QString &uid, const QJsonObject &data)
{
    const QString sessionId = data.value(QLatin1String("sessionId")).toString();
    QJsonObject session = m_sessions.value(sessionId);
    if (session.isEmpty() || session.value(QLatin1String("uid")).toString() != uid)
        return failure(QStringLiteral("session_not_found"));
    const QString state = session.value(QLatin1String("state")).toString();
    if (state == QLatin1String("surrendered"))
        return success();
    if (state != QLatin1String("active"))
        return failure(QStringLiteral("session_not_active"));
    session.insert(QStringLiteral("state"), QStringLiteral("surrendered"));
    m_sessions.insert(sessionId, session);
    return success();
}

QJsonObject TestBackend::instantRelease(const QString &uid, const QJsonObject &data)
{
    if (m_instantReleaseDisabled)
        return failure(QStringLiteral("disabled"));
    const QString sessionId = data.value(QLatin1String("sessionId")).toString();
    QJsonObject session = m_sessions.value(sessionId);
    if (session.isEmpty() || session.value(QLatin1String("uid")).toString() != uid)
        return failure(QStringLiteral("session_not_found"));
    const QString state = session.value(QLatin1String("state")).toString();
    if (state == QLatin1String("released"))
        return failure(QStringLiteral("already_released"));
    if (state != QLatin1String("active"))
        return failure(QStringLiteral("session_not_active"));
    if (m_lastInstantRelease.contains(uid)
        && now() < m_lastInstantRelease.value(uid) + kInstantReleaseCooldownSeconds) {
        QJsonObject answer = failure(QStringLiteral("cooldown"));
        answer.insert(QStringLiteral("availableAt"), m_lastInstantRelease.value(uid) + kInstantReleaseCooldownSeconds);
        answer.insert(QStringLiteral("level"), QStringLiteral("weekly"));
        return answer;
    }
    const auto fee = static_cast<qint64>(session.value(QLatin1String("stake")).toDouble());
    if (balance(uid) < fee)
        return failure(QStringLiteral("insufficient_balance"));
    changeBalance(uid, -fee, QStringLiteral("Instant release fee"), QStringLiteral("spent"));
    session.insert(QStringLiteral("state"), QStringLiteral("released"));
    m_sessions.insert(sessionId, session);
    m_lastInstantRelease.insert(uid, now());
    return success();
}

QJsonObject TestBackend::reportUsage(const QString &uid, const QJsonObject &data)
{
    static const QRegularExpression slotKey(QStringLiteral("^[0-9]{1,12}$"));
    const QJsonObject buckets = data.value(QLatin1String("buckets")).toObject();
    QMap<QString, qint64> accepted;
    for (auto it = buckets.constBegin(); it != buckets.constEnd(); ++it) {
        const auto seconds = wholeNumber(it.value());
        if (!slotKey.match(it.key()).hasMatch() || it.key().toLongLong() % 900 != 0 || !seconds || *seconds < 1
            || *seconds > 900)
            return failure(QStringLiteral("invalid_buckets"));
        accepted.insert(it.key(), *seconds);
    }
    // A slot's value is its total so far: a report replaces it, never adds to it.
    QMap<QString, qint64> &stored = m_usage[uid];
    for (auto it = accepted.constBegin(); it != accepted.constEnd(); ++it)
        stored.insert(it.key(), it.value());
    return success();
}

QMap<QString, qint64> TestBackend::usageSlots(const QString &uid) const
{
    return m_usage.value(uid);
}

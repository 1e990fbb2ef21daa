#include "cloud/AuthClient.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "cloud/CloudApp.h"
#include "cloud/SecretStore.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace {

// The user id an ID token was issued for, from its claims (the token's middle part).
std::optional<QString> uidFromIdToken(const QString &idToken)
{
    const QStringList parts = idToken.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonObject claims = QJsonDocument::fromJson(*decoded).object();
    for (const char *key : {"user_id", "sub"}) {
        const QString uid = claims.value(QLatin1String(key)).toString();
        if (!uid.isEmpty())
            return uid;
    }
    return std::nullopt;
}

// "expiresIn" / "expires_in" come as decimal text; an absurd value falls back to the usual hour.
qint64 lifetimeSeconds(const QJsonValue &value)
{
    bool ok = value.isDouble();
    const qint64 seconds = value.isString() ? value.toString().toLongLong(&ok) : value.toInteger();
    return ok && seconds > 0 && seconds <= 86400 ? seconds : 3600;
}

QUrl serviceUrl(const QString &endpoint, const QString &path, const QString &apiKey)
{
    QUrl url(endpoint + path, QUrl::StrictMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(apiKey)));
    url.setQuery(query);
    return url;
}

// The reason a refused renewal names for ending the sign-in; none when it names none.
std::optional<AuthClient::Rejection> rejectionIn(const QByteArray &refusalBody)
{
    using Rejection = AuthClient::Rejection;
    const QJsonObject body = QJsonDocument::fromJson(refusalBody).object();
    const QJsonValue error = body.value(QLatin1String("error"));
    // The OAuth form of the token endpoint: {"error": "invalid_grant", "error_description": "…"}.
    if (error.isString())
        return error.toString() == QLatin1String("invalid_grant") ? std::optional(Rejection::invalidGrant)
                                                                  : std::nullopt;
    // The usual form: {"error": {"message": "USER_DISABLED"}}, sometimes followed by " : " and an
    // explanation. Only the whole first word counts ("INVALID_GRANT_TYPE" is our request's fault).
    const QString message = error.toObject().value(QLatin1String("message")).toString();
    const QString word = message.section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
    static const QHash<QString, Rejection> reasons {
        {QStringLiteral("TOKEN_EXPIRED"), Rejection::tokenExpired},
        {QStringLiteral("INVALID_REFRESH_TOKEN"), Rejection::invalidRefreshToken},
        {QStringLiteral("USER_DISABLED"), Rejection::userDisabled},
        {QStringLiteral("USER_NOT_FOUND"), Rejection::userNotFound},
        {QStringLiteral("INVALID_GRANT"), Rejection::invalidGrant},
    };
    const auto it = reasons.constFind(word);
    return it == reasons.constEnd() ? std::nullopt : std::optional(*it);
}

} // namespace

AuthClient::AuthClient(const CloudConfig &config, HttpClient *http, std::shared_ptr<SecretStore> secrets,
                       QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_http(http)
    , m_secrets(std::move(secrets))
{
    restoreSession();
}

AuthClient::~AuthClient()
{
    m_refreshCall.cancel();
}

AuthClient *AuthClient::shared()
{
    return CloudApp::shared()->auth();
}

QString AuthClient::sessionFilePath()
{
    return Paths::applicationSupport() + QStringLiteral("/TamsoMac/cloud-session.json");
}

QString AuthClient::secretKey() const
{
    return m_config.projectId + QStringLiteral("/refresh-token");
}

void AuthClient::restoreSession()
{
    QFile file(sessionFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject session = QJsonDocument::fromJson(file.readAll()).object();
    const QString uid = session.value(QLatin1String("uid")).toString();
    // A session of another project (the development backend, say) is not this backend's user.
    if (uid.isEmpty() || session.value(QLatin1String("projectId")).toString() != m_config.projectId)
        return;
    m_uid = uid;
    readSecret();
}

void AuthClient::readSecret()
{
    m_secretState = SecretState::loading;
    const quint64 generation = m_generation;
    m_secretTimeout.cancel();
    m_secretTimeout = Scheduler::current().after(kSecretReadTimeout, this, [this] {
        if (m_secretState != SecretState::loading)
            return;
        m_secretState = SecretState::unavailable;
        resolveWaiters(CloudError(CloudError::Kind::secretStoreUnavailable));
    });
    m_secrets->read(secretKey(), this, [this, generation](SecretStore::ReadStatus status, const QString &secret) {
        // A late answer still counts, as long as the user it was read for is still the one here.
        if (generation != m_generation || m_secretState == SecretState::loaded)
            return;
        m_secretTimeout.cancel();
        switch (status) {
        case SecretStore::ReadStatus::found:
            m_refreshToken = secret;
            m_secretState = SecretState::loaded;
            if (!m_waiters.isEmpty())
                startRefresh();
            break;
        case SecretStore::ReadStatus::notFound:
            Log::system(QStringLiteral("TamsoMac: the kept sign-in has no keyring entry — signed out"));
            signOut();
            break;
        case SecretStore::ReadStatus::unavailable:
            m_secretState = SecretState::unavailable;
            if (!m_loggedKeyringProblem) {
                m_loggedKeyringProblem = true;
                Log::system(QStringLiteral("TamsoMac: the keyring could not be read — cloud requests wait for it"));
            }
            resolveWaiters(CloudError(CloudError::Kind::secretStoreUnavailable));
            break;
        }
    });
}

CloudCall AuthClient::signInWithCustomToken(const QString &customToken, const QObject *context,
                                            std::function<void(CloudResult<QString>)> done)
{
    CloudCall call;
    QPointer<const QObject> guard(context);
    if (m_config.apiKey.isEmpty() || m_config.authEndpoint.isEmpty() || m_config.projectId.isEmpty()) {
        Scheduler::current().post(context, [done = std::move(done), call] {
            if (!call.isCancelled())
                done(CloudError(CloudError::Kind::notConfigured));
        });
        return call;
    }
    HttpRequest request;
    request.method = "POST";
    request.url
        = serviceUrl(m_config.authEndpoint, QStringLiteral("/v1/accounts:signInWithCustomToken"), m_config.apiKey);
    request.contentType = "application/json";
    request.body = QJsonDocument(QJsonObject {{QStringLiteral("token"), customToken},
                                              {QStringLiteral("returnSecureToken"), true}})
                       .toJson(QJsonDocument::Compact);
    m_http->send(request, call, this, [this, guard, done = std::move(done)](const CloudResult<HttpResponse> &result) {
        const auto answer = [&](const CloudResult<QString> &outcome) {
            if (guard)
                done(outcome);
        };
        if (!result) {
            answer(result.error());
            return;
        }
        const HttpResponse &response = result.value();
        if (response.status >= 400 && response.status < 500) {
            answer(CloudError(CloudError::Kind::authRejected).withHttpStatus(response.status));
            return;
        }
        if (response.status != 200) {
            answer(CloudError(CloudError::Kind::badServerResponse).withHttpStatus(response.status));
            return;
        }
        const QJsonObject body = QJsonDocument::fromJson(response.body).object();
        const QString idToken = body.value(QLatin1String("idToken")).toString();
        const QString refreshToken = body.value(QLatin1String("refreshToken")).toString();
        const std::optional<QString> uid = uidFromIdToken(idToken);
        if (!uid || refreshToken.isEmpty()) {
            answer(CloudError(CloudError::Kind::badServerResponse).withHttpStatus(response.status));
            return;
        }

        ++m_generation;
        m_refreshCall.cancel();
        m_refreshing = false;
        m_secretTimeout.cancel();
        m_loggedRefreshTrouble = false;
        m_lastRejection.reset();
        m_uid = uid;
        m_refreshToken = refreshToken;
        m_idToken = idToken;
        m_idTokenExpiry = Clock::current().now().addSecs(lifetimeSeconds(body.value(QLatin1String("expiresIn"))));
        m_secretState = SecretState::loaded;
        // Callers that waited for the previous user's token get this user's: the same as if they had
        // asked a moment later.
        resolveWaiters(m_idToken);
        persistSession(m_generation);
        emit authStateChanged();
        answer(*uid);
    });
    return call;
}

void AuthClient::persistSession(quint64 generation)
{
    m_secrets->write(secretKey(), m_refreshToken, this, [this, generation](bool stored) {
        if (generation != m_generation || !m_uid)
            return;
        if (!stored) {
            QFile::remove(sessionFilePath());
            Log::system(
                QStringLiteral("TamsoMac: the keyring did not keep the sign-in — signed in for this session only"));
            return;
        }
        const QJsonObject session {{QStringLiteral("projectId"), m_config.projectId}, {QStringLiteral("uid"), *m_uid}};
        QString error;
        if (!AtomicFile::write(sessionFilePath(), QJsonDocument(session).toJson(QJsonDocument::Compact), &error))
            Log::system(QStringLiteral("TamsoMac: the sign-in could not be kept for the next start: ") + error);
    });
}

void AuthClient::clearStoredSession()
{
    QFile::remove(sessionFilePath());
    m_secrets->remove(secretKey());
}

bool AuthClient::hasFreshToken() const
{
    return !m_idToken.isEmpty()
        && Clock::current().now().addSecs(std::chrono::duration_cast<std::chrono::seconds>(kRefreshMargin).count())
        < m_idTokenExpiry;
}

void AuthClient::idToken(const QObject *context, TokenCallback done, bool forceRefresh)
{
    Q_ASSERT(context);
    if (!m_uid || (!forceRefresh && hasFreshToken())) {
        CloudResult<QString> result = m_uid
            ? CloudResult<QString>(m_idToken)
            : CloudResult<QString>(CloudError(CloudError::Kind::userAuthenticationRequired));
        Scheduler::current().post(context, [done = std::move(done), result] { done(result); });
        return;
    }
    if (forceRefresh && !m_refreshing)
        m_idToken.clear();
    m_waiters.append({context, std::move(done)});
    switch (m_secretState) {
    case SecretState::loaded:
        startRefresh();
        break;
    case SecretState::unavailable:
        readSecret();
        break;
    case SecretState::loading:
    case SecretState::none:
        break;
    }
}

void AuthClient::startRefresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    HttpRequest request;
    request.method = "POST";
    request.url = serviceUrl(m_config.tokenEndpoint, QStringLiteral("/v1/token"), m_config.apiKey);
    request.contentType = "application/x-www-form-urlencoded";
    request.body = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(m_refreshToken);
    const quint64 generation = m_generation;
    m_refreshCall = m_http->send(request, this, [this, generation](const CloudResult<HttpResponse> &result) {
        finishRefresh(generation, result);
    });
}

void AuthClient::finishRefresh(quint64 generation, const CloudResult<HttpResponse> &result)
{
    if (generation != m_generation)
        return;
    m_refreshing = false;
    if (!result) {
        failRefresh(result.error());
        return;
    }
    const HttpResponse &response = result.value();
    if (response.status >= 400 && response.status < 500) {
        if (const std::optional<Rejection> reason = rejectionIn(response.body)) {
            rejectSignIn(*reason);
            return;
        }
        // A missing or wrong API key, a key restriction, a rule of the service: the configuration's
        // trouble, not the user's.
        failRefresh(CloudError(CloudError::Kind::authRefreshFailed).withHttpStatus(response.status));
        return;
    }
    if (response.status != 200) {
        failRefresh(CloudError(CloudError::Kind::badServerResponse).withHttpStatus(response.status));
        return;
    }
    const QJsonObject body = QJsonDocument::fromJson(response.body).object();
    const QString idToken = body.value(QLatin1String("id_token")).toString();
    const QString refreshToken = body.value(QLatin1String("refresh_token")).toString();
    const std::optional<QString> uid = uidFromIdToken(idToken);
    if (!uid) {
        failRefresh(CloudError(CloudError::Kind::badServerResponse).withHttpStatus(response.status));
        return;
    }
    if (uid != m_uid) {
        // The kept refresh token speaks for somebody else: it must not be used for this user.
        rejectSignIn(Rejection::invalidRefreshToken);
        return;
    }
    m_loggedRefreshTrouble = false;
    m_idToken = idToken;
    m_idTokenExpiry = Clock::current().now().addSecs(lifetimeSeconds(body.value(QLatin1String("expires_in"))));
    if (!refreshToken.isEmpty() && refreshToken != m_refreshToken) {
        m_refreshToken = refreshToken;
        persistSession(m_generation);
    }
    resolveWaiters(m_idToken);
}

void AuthClient::failRefresh(const CloudError &error)
{
    if (!m_loggedRefreshTrouble) {
        m_loggedRefreshTrouble = true;
        const QString status = error.httpStatus() ? QStringLiteral(" (status %1)").arg(error.httpStatus()) : QString();
        Log::system(QStringLiteral("TamsoMac: the sign-in could not be renewed: ") + error.description() + status
                    + QStringLiteral(" — kept, trying again later"));
    }
    resolveWaiters(error);
}

void AuthClient::rejectSignIn(Rejection reason)
{
    Log::system(QStringLiteral("TamsoMac: the server no longer accepts the sign-in — signed out"));
    QList<Waiter> waiters = std::exchange(m_waiters, {});
    signOut();
    m_lastRejection = reason;
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(CloudError(CloudError::Kind::authRejected));
    }
}

void AuthClient::resolveWaiters(const CloudResult<QString> &result)
{
    const QList<Waiter> waiters = std::exchange(m_waiters, {});
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(result);
    }
}

void AuthClient::signOut()
{
    if (!m_uid)
        return;
    ++m_generation;
    m_refreshCall.cancel();
    m_refreshing = false;
    m_secretTimeout.cancel();
    clearStoredSession();
    m_uid.reset();
    m_refreshToken.clear();
    m_idToken.clear();
    m_idTokenExpiry = {};
    m_secretState = SecretState::none;
    m_loggedRefreshTrouble = false;
    m_lastRejection.reset();
    resolveWaiters(CloudError(CloudError::Kind::userAuthenticationRequired));
    emit authStateChanged();
}

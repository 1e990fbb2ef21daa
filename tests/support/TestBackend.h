#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

#include "TestHttpServer.h"
#include "cloud/CloudConfig.h"

// The cloud backend in one local HTTP server: the authentication service (custom-token sign-in,
// token refresh), the document database (typed-value documents, queries, batch reads, deletes, with
// the access rules the app relies on) and the callable functions with their business answers. Tests
// and the development backend tool seed it, script faults per route and read its request log.
// Time comes from Clock::current() and delays from Scheduler::current(), so under the manual clock of
// the tests token lifetimes and delays follow virtual time.
//
// Routes (the key of scripts and log entries): "signIn", "refresh", "get", "runQuery", "batchGet",
// "delete", "file" (downloads of the files it serves) and each function by its name
// ("spendTokensFromMac"). Document routes also match "get:users/u1" (a route and its document or
// collection path) and downloads "file:frame.png", which a script may name instead.
class TestBackend final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestBackend)

public:
    struct Answer
    {
        enum class Kind {
            // Answer with status and body.
            reply,
            // Let the backend answer as it would, after `delay`.
            pass,
            // Never answer (the connection stays open).
            hang,
            // Keep the request until releaseHeld(), then answer as the backend would.
            hold,
            // Close the connection without an answer.
            drop,
        };
        Kind kind = Kind::pass;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        // Further headers of the answer, such as a redirect's Location.
        QList<std::pair<QByteArray, QByteArray>> headers;
        std::chrono::milliseconds delay {0};

        static Answer json(int status, const QJsonObject &body);
        static Answer raw(int status, const QByteArray &body, const QByteArray &contentType = "application/json");
        // An empty answer that sends the client on to `location`.
        static Answer redirect(int status, const QString &location);
        // A function's {"result": result}.
        static Answer result(const QJsonObject &result);
        static Answer delayed(std::chrono::milliseconds delay);
        static Answer hanging();
        static Answer held();
        static Answer dropped();
    };

    struct LoggedRequest
    {
        QString route;
        // The document or collection path of document routes ("users/u1"), empty otherwise.
        QString detail;
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;

        QJsonObject json() const;
        bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    explicit TestBackend(const QString &projectId = QStringLiteral("demo-tamso"), QObject *parent = nullptr);
    ~TestBackend() override;

    // Listens on 127.0.0.1 (port 0: a free one; a stopped backend starts again on its old port).
    bool start(quint16 port = 0);
    // Goes away: connections are refused until start() again. The data stays.
    void stop();
    bool isRunning() const;
    quint16 port() const { return m_port; }
    QString origin() const;
    QString projectId() const { return m_projectId; }
    QString apiKey() const { return m_apiKey; }
    // Settings that point every service here, with short poll intervals.
    CloudConfig config() const;

    // Authentication.
    QString mintCustomToken(const QString &uid);
    void setIdTokenLifetime(std::chrono::seconds lifetime) { m_idTokenLifetime = lifetime; }
    void revokeRefreshTokens(const QString &uid);
    void setUserDisabled(const QString &uid, bool disabled);
    // Every ID token issued so far is refused from now on (as after a key rotation).
    void invalidateIdTokens();
    // Tokens handed out so far (for checks that they never leak).
    QStringList issuedSecrets() const;

    // Documents, by path ("users/u1"); fields as plain values (see DocumentCodec) or typed JSON.
    void setDocument(const QString &path, const QVariantMap &fields);
    void setDocumentJson(const QString &path, const QJsonObject &typedFields);
    void patchDocument(const QString &path, const QVariantMap &fields);
    void removeDocument(const QString &path);
    std::optional<QVariantMap> document(const QString &path) const;
    QStringList documentPaths(const QString &prefix = {}) const;

    // Files served as they are (pictures that documents point at), by name; fileUrl() is where.
    void setFile(const QString &name, const QByteArray &bytes);
    QString fileUrl(const QString &name) const;

    // Pairing: confirms an open request (by request id or typed code, with or without its hyphen, in
    // either case) for a user, as the phone does, and records the Mac's device document. False when
    // no open request matches.
    bool confirmPairing(const QString &ridOrCode, const QString &uid);
    // The most recent pairing request ({rid, code, deviceId, deviceName, state}).
    QJsonObject lastPairingRequest() const;

    // Business state.
    qint64 balance(const QString &uid) const;
    QJsonObject hardSession(const QString &sessionId) const;
    QMap<QString, qint64> usageSlots(const QString &uid) const;
    void setInstantReleaseDisabled(bool disabled) { m_instantReleaseDisabled = disabled; }

    // Faults and scripted answers per route: a one-time answer is used by the next request of the
    // route; a standing one by every request until cleared.
    void scriptOnce(const QString &route, const Answer &answer);
    void scriptAlways(const QString &route, const Answer &answer);
    void clearScripts();
    // Answers the held requests (of one route, or all) as the backend would.
    void releaseHeld(const QString &route = {});
    int heldCount() const { return static_cast<int>(m_held.size()); }

    // The requests of a route ("get", or "get:users/u1"), or all of them.
    QList<LoggedRequest> requests(const QString &route = {}) const;
    int requestCount(const QString &route = {}) const { return static_cast<int>(requests(route).size()); }
    void clearLog() { m_log.clear(); }

private:
    struct StoredDocument
    {
        QJsonObject fields;
        QString createTime;
        QString updateTime;
    };
    struct IdToken
    {
        QString uid;
        double expiresAt = 0;
        bool valid = true;
    };
    struct RefreshToken
    {
        QString uid;
        bool revoked = false;
    };
    struct PairingRequest
    {
        QString rid;
        QString code;
        QString secret;
        QString deviceId;
        QString deviceName;
        QString state; // "pending", "confirmed", "redeemed"
        QString uid;
        double expiresAt = 0;
    };
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };
    struct Held
    {
        QString route;
        LoggedRequest request;
        TestHttpServer::Responder responder;
    };

    void handle(const TestHttpServer::Request &request, TestHttpServer::Responder responder);
    LoggedRequest classify(const TestHttpServer::Request &request) const;
    std::optional<Answer> takeScript(const LoggedRequest &request);
    Reply serve(const LoggedRequest &request);

    Reply serveSignIn(const LoggedRequest &request);
    Reply serveRefresh(const LoggedRequest &request);
    Reply serveDocuments(const LoggedRequest &request);
    Reply serveFunction(const LoggedRequest &request);

    // The caller of a request: nullopt with an anonymous request, an error reply for a bad token.
    std::optional<Reply> authenticate(const LoggedRequest &request, std::optional<QString> &uid) const;
    bool mayRead(const std::optional<QString> &uid, const QStringList &segments) const;
    QJsonObject restDocument(const QString &path) const;
    QString nextUpdateTime();
    QString issueIdToken(const QString &uid);
    QJsonObject issueSession(const QString &uid, bool camelCase);
    double now() const;

    QJsonObject callFunction(const QString &name, const QJsonObject &data, const std::optional<QString> &uid);
    QJsonObject spend(const QString &uid, const QJsonObject &data);
    QJsonObject startHard(const QString &uid, const QJsonObject &data);
    QJsonObject claimHard(const QString &uid, const QJsonObject &data);
    QJsonObject cancelHard(const QString &uid, const QJsonObject &data);
    QJsonObject surrenderHard(const QString &uid, const QJsonObject &data);
    QJsonObject instantRelease(const QString &uid, const QJsonObject &data);
    QJsonObject reportUsage(const QString &uid, const QJsonObject &data);
    QJsonObject createLoginRequest(const QJsonObject &data);
    QJsonObject redeemLoginRequest(const QJsonObject &data);
    bool isMacLinked(const QString &uid) const;
    void changeBalance(const QString &uid, qint64 delta, const QString &description, const QString &type);

    TestHttpServer *m_server;
    QString m_projectId;
    QString m_apiKey;
    quint16 m_port = 0;
    std::chrono::seconds m_idTokenLifetime {3600};

    QMap<QString, StoredDocument> m_documents;
    QHash<QString, IdToken> m_idTokens;
    QHash<QString, RefreshToken> m_refreshTokens;
    QSet<QString> m_customTokens;
    QSet<QString> m_disabledUsers;
    QList<PairingRequest> m_pairing;
    QHash<QString, QByteArray> m_files;
    QHash<QString, QJsonObject> m_spends;
    QHash<QString, QJsonObject> m_sessions;
    QHash<QString, double> m_lastInstantRelease;
    QHash<QString, QMap<QString, qint64>> m_usage;
    bool m_instantReleaseDisabled = false;
    quint64 m_updateCounter = 0;
    quint64 m_tokenCounter = 0;

    QHash<QString, QList<Answer>> m_onceScripts;
    QHash<QString, Answer> m_standingScripts;
    QList<Held> m_held;
    QList<LoggedRequest> m_log;
};

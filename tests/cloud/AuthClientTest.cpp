#include <QFile>
#include <QSignalSpy>

#include "CloudTestFixture.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "cloud/DocumentClient.h"

using namespace Qt::StringLiterals;

namespace {

class AuthClientTest : public CloudTest
{
protected:
    CloudResult<QString> idToken(bool force = false)
    {
        std::optional<CloudResult<QString>> result;
        auth()->idToken(
            &context, [&result](const CloudResult<QString> &r) { result = r; }, force);
        return await(result);
    }
};

TEST_F(AuthClientTest, RestartKeepsTheUserWithoutSigningInAgain)
{
    signIn(u"u1"_s);
    EXPECT_TRUE(QFile::exists(AuthClient::sessionFilePath()));
    ASSERT_TRUE(waitFor([&] { return secretStore().entries().size() == 1; }));

    restart();
    EXPECT_EQ(auth()->currentUid(), u"u1"_s);
    backend.clearLog();
    const auto token = idToken();
    ASSERT_TRUE(token.ok());
    EXPECT_EQ(backend.requestCount(u"signIn"_s), 0);
    EXPECT_EQ(backend.requestCount(u"refresh"_s), 1);
}

TEST_F(AuthClientTest, ExpiredTokenIsRenewedOnceForAllCallers)
{
    signIn(u"u1"_s);
    const QString first = idToken().value();
    EXPECT_EQ(backend.requestCount(u"refresh"_s), 0) << "a fresh token is handed out as it is";

    // Inside the last five minutes of its hour the token counts as expired.
    advance(std::chrono::minutes(56));
    std::optional<CloudResult<QString>> a;
    std::optional<CloudResult<QString>> b;
    std::optional<CloudResult<QJsonObject>> call;
    auth()->idToken(&context, [&a](const CloudResult<QString> &r) { a = r; });
    auth()->idToken(&context, [&b](const CloudResult<QString> &r) { b = r; });
    MacAccountManager::callAuthedFunction(u"reportMacUsageFromMac"_s, {{u"buckets"_s, QJsonObject()}}, &context,
                                          [&call](const CloudResult<QJsonObject> &r) { call = r; });
    ASSERT_TRUE(waitFor([&] { return a && b && call; }));
    EXPECT_EQ(backend.requestCount(u"refresh"_s), 1);
    ASSERT_TRUE(a->ok() && b->ok());
    EXPECT_EQ(a->value(), b->value());
    EXPECT_NE(a->value(), first);
    EXPECT_TRUE(call->ok());
}

TEST_F(AuthClientTest, SignInThatTheServiceEndedSignsTheUserOutWithItsReason)
{
    using Rejection = AuthClient::Rejection;
    const auto refusal = [](const char *message) {
        return TestBackend::Answer::json(
            400,
            QJsonObject {{u"error"_s, QJsonObject {{u"code"_s, 400}, {u"message"_s, QString::fromLatin1(message)}}}});
    };
    struct Case
    {
        const char *name;
        std::function<void(TestBackend &)> end;
        Rejection reason;
    };
    const Case cases[] = {
        {"the refresh token was revoked", [](TestBackend &b) { b.revokeRefreshTokens(u"u1"_s); },
         Rejection::tokenExpired},
        {"the user was disabled", [](TestBackend &b) { b.setUserDisabled(u"u1"_s, true); }, Rejection::userDisabled},
        {"the refresh token is unknown",
         [&](TestBackend &b) { b.scriptOnce(u"refresh"_s, refusal("INVALID_REFRESH_TOKEN")); },
         Rejection::invalidRefreshToken},
        {"the user was deleted, with the service's explanation",
         [&](TestBackend &b) { b.scriptOnce(u"refresh"_s, refusal("USER_NOT_FOUND : There is no user record.")); },
         Rejection::userNotFound},
        {"the grant is invalid",
         [](TestBackend &b) {
             b.scriptOnce(u"refresh"_s,
                          TestBackend::Answer::json(
                              400, {{u"error"_s, u"invalid_grant"_s}, {u"error_description"_s, u"Bad Request"_s}}));
         },
         Rejection::invalidGrant},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.setUserDisabled(u"u1"_s, false);
        signIn(u"u1"_s);
        ASSERT_TRUE(waitFor([&] { return secretStore().entries().size() == 1; }));
        EXPECT_EQ(auth()->lastRejection(), std::nullopt) << "a new sign-in forgets why the last one ended";
        QSignalSpy changes(auth(), &AuthClient::authStateChanged);
        c.end(backend);
        advance(std::chrono::hours(1));

        const auto token = idToken();
        ASSERT_FALSE(token.ok());
        EXPECT_EQ(token.error().kind(), CloudError::Kind::authRejected);
        EXPECT_EQ(auth()->currentUid(), std::nullopt);
        EXPECT_EQ(auth()->lastRejection(), c.reason);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_TRUE(secretStore().entries().isEmpty());
        EXPECT_FALSE(QFile::exists(AuthClient::sessionFilePath()));
        EXPECT_TRUE(logged(u"TamsoMac: the server no longer accepts the sign-in — signed out"_s));
        backend.clearScripts();
    }
}

// A wrong or blocked API key, a rule of the service or an outage says nothing about the user: signing
// out for it would unlink every user after one bad configuration.
TEST_F(AuthClientTest, RefreshRefusedForAnyOtherReasonKeepsTheUser)
{
    struct Case
    {
        const char *name;
        TestBackend::Answer answer;
    };
    const Case cases[] = {
        {"an API key the service does not know",
         TestBackend::Answer::raw(
             400,
             R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT"}})")},
        {"a key that may not call the token service",
         TestBackend::Answer::raw(
             403,
             R"({"error":{"code":403,"message":"Requests to this API are blocked.","status":"PERMISSION_DENIED"}})")},
        {"a request the service cannot read",
         TestBackend::Answer::raw(400, R"({"error":{"code":400,"message":"INVALID_GRANT_TYPE"}})")},
        {"an unauthorised answer without a reason", TestBackend::Answer::raw(401, "")},
        {"a server error", TestBackend::Answer::raw(503, "unavailable")},
        {"no network", TestBackend::Answer::dropped()},
    };
    signIn(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return secretStore().entries().size() == 1; }));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy changes(auth(), &AuthClient::authStateChanged);
        const qsizetype linesBefore = logLines().size();
        backend.scriptAlways(u"refresh"_s, c.answer);
        advance(std::chrono::hours(1));
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto token = idToken();
            ASSERT_FALSE(token.ok());
            EXPECT_TRUE(token.error().isTransient()) << "listeners and the outbox try again later";
        }
        EXPECT_EQ(auth()->currentUid(), u"u1"_s);
        EXPECT_EQ(auth()->lastRejection(), std::nullopt);
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(secretStore().entries().size(), 1);
        EXPECT_TRUE(QFile::exists(AuthClient::sessionFilePath()));
        EXPECT_EQ(logLines().size(), linesBefore + 1) << "one line for the trouble, not one per attempt";

        backend.clearScripts();
        EXPECT_TRUE(idToken().ok()) << "the next attempt after the trouble renews the token";
    }
}

TEST_F(AuthClientTest, RefusedCustomTokenLeavesNobodySignedIn)
{
    std::optional<CloudResult<QString>> result;
    auth()->signInWithCustomToken(u"not-a-token"_s, &context, [&result](const CloudResult<QString> &r) { result = r; });
    EXPECT_EQ(await(result).error().kind(), CloudError::Kind::authRejected);
    EXPECT_EQ(auth()->currentUid(), std::nullopt);
    EXPECT_EQ(idToken().error().kind(), CloudError::Kind::userAuthenticationRequired);
}

TEST_F(AuthClientTest, SignOutForgetsTheUserEverywhere)
{
    signIn(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(AuthClient::sessionFilePath()); }));
    QSignalSpy changes(auth(), &AuthClient::authStateChanged);
    auth()->signOut();
    auth()->signOut();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(auth()->currentUid(), std::nullopt);
    EXPECT_TRUE(secretStore().entries().isEmpty());
    restart();
    EXPECT_EQ(auth()->currentUid(), std::nullopt);
}

TEST_F(AuthClientTest, KeyringThatCannotKeepTheSecretKeepsTheUserForThisRunOnly)
{
    secretStore().setWriteBehaviour(MemorySecretStore::Behaviour::fails);
    signIn(u"u1"_s);
    ASSERT_TRUE(waitFor(
        [&] { return logged(u"TamsoMac: the keyring did not keep the sign-in — signed in for this session only"_s); }));
    EXPECT_EQ(auth()->currentUid(), u"u1"_s);
    EXPECT_TRUE(idToken().ok());
    restart();
    EXPECT_EQ(auth()->currentUid(), std::nullopt);
}

TEST_F(AuthClientTest, KeyringTroubleAtStartNeverBlocks)
{
    signIn(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(AuthClient::sessionFilePath()); }));

    // Unreadable: callers hear so, the user stays, a later read succeeds.
    secretStore().setReadBehaviour(MemorySecretStore::Behaviour::fails);
    restart();
    EXPECT_EQ(idToken().error().kind(), CloudError::Kind::secretStoreUnavailable);
    EXPECT_EQ(auth()->currentUid(), u"u1"_s);
    secretStore().setReadBehaviour(MemorySecretStore::Behaviour::works);
    EXPECT_TRUE(idToken().ok());

    // Never answering (a prompt nobody sees): callers are let go after the read time-out.
    secretStore().setReadBehaviour(MemorySecretStore::Behaviour::hangs);
    restart();
    std::optional<CloudResult<QString>> waiting;
    auth()->idToken(&context, [&waiting](const CloudResult<QString> &r) { waiting = r; });
    settle();
    EXPECT_FALSE(waiting.has_value());
    advance(AuthClient::kSecretReadTimeout);
    EXPECT_EQ(await(waiting).error().kind(), CloudError::Kind::secretStoreUnavailable);

    // Gone from the keyring: the kept user is signed out.
    secretStore().setReadBehaviour(MemorySecretStore::Behaviour::works);
    secretStore().remove(secretStore().entries().keys().value(0));
    restart();
    EXPECT_EQ(idToken().error().kind(), CloudError::Kind::userAuthenticationRequired);
    EXPECT_EQ(auth()->currentUid(), std::nullopt);
}

TEST_F(AuthClientTest, TokensAndKeysNeverReachALog)
{
    QStringList messages;
    static QStringList *sink = nullptr;
    sink = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { sink->append(message); });

    QStringList errors;
    const auto note = [&errors](const CloudError &error) { errors.append(error.description()); };
    secretStore().setWriteBehaviour(MemorySecretStore::Behaviour::fails);
    signIn(u"u1"_s);
    for (const auto &answer : {TestBackend::Answer::raw(500, "boom"), TestBackend::Answer::dropped(),
                               TestBackend::Answer::raw(200, "not json")}) {
        backend.scriptAlways(u"reportMacUsageFromMac"_s, answer);
        std::optional<CloudResult<QJsonObject>> call;
        MacAccountManager::callAuthedFunction(u"reportMacUsageFromMac"_s, {}, &context,
                                              [&call](const CloudResult<QJsonObject> &r) { call = r; });
        note(await(call).error());
    }
    backend.clearScripts();
    std::optional<CloudResult<DocumentSnapshot>> read;
    DocumentClient::shared()->getDocument(DocumentPath({u"users"_s, u"u2"_s}), &context,
                                          [&read](const CloudResult<DocumentSnapshot> &r) { read = r; });
    note(await(read).error());
    backend.revokeRefreshTokens(u"u1"_s);
    advance(std::chrono::hours(2));
    note(idToken().error());

    qInstallMessageHandler(previous);
    sink = nullptr;
    const QStringList everything = logLines() + messages + errors;
    ASSERT_FALSE(logLines().isEmpty());
    for (const QString &secret : backend.issuedSecrets()) {
        for (const QString &line : everything)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
    for (const QString &line : everything)
        EXPECT_FALSE(line.contains(u"127.0.0.1"_s)) << line.toStdString();
}

} // namespace

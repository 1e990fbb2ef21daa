#include <QFile>
#include <QJsonDocument>

#include <cmath>
#include <limits>

#include "CloudTestFixture.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "cloud/FunctionsClient.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = TestBackend::Answer;
using Kind = CloudError::Kind;

class FunctionCallTest : public CloudTest
{
protected:
    CloudResult<QJsonObject> call(const QString &name, const QJsonObject &payload = {},
                                  const std::optional<QString> &token = std::nullopt)
    {
        std::optional<CloudResult<QJsonObject>> result;
        FunctionsClient::shared()->call(name, payload, token, &context,
                                        [&result](const CloudResult<QJsonObject> &r) { result = r; });
        return await(result);
    }

    CloudResult<QJsonObject> callAuthed(const QString &name, const QJsonObject &payload = {})
    {
        std::optional<CloudResult<QJsonObject>> result;
        MacAccountManager::callAuthedFunction(name, payload, &context,
                                              [&result](const CloudResult<QJsonObject> &r) { result = r; });
        return await(result);
    }
};

TEST_F(FunctionCallTest, AnswersMapToResultsAndErrors)
{
    struct Case
    {
        const char *name;
        Answer answer;
        std::optional<Kind> error;
        QJsonObject result;
    };
    const Case cases[] = {
        {"an empty result object succeeds", Answer::json(200, {{u"result"_s, QJsonObject()}}), std::nullopt, {}},
        {"a result object is handed over as it is",
         Answer::json(200, {{u"result"_s, QJsonObject {{u"success"_s, true}, {u"n"_s, 5}}}}),
         std::nullopt,
         {{u"success"_s, true}, {u"n"_s, 5}}},
        {"a text result is a bad answer", Answer::json(200, {{u"result"_s, u"ok"_s}}), Kind::badServerResponse, {}},
        {"a null result is a bad answer",
         Answer::json(200, {{u"result"_s, QJsonValue::Null}}),
         Kind::badServerResponse,
         {}},
        {"a missing result is a bad answer",
         Answer::json(200, {{u"data"_s, QJsonObject()}}),
         Kind::badServerResponse,
         {}},
        {"an array body is a bad answer", Answer::raw(200, "[{\"result\":{}}]"), Kind::badServerResponse, {}},
        {"status 201 is a bad answer whatever the body",
         Answer::json(201, {{u"result"_s, QJsonObject()}}),
         Kind::badServerResponse,
         {}},
        {"status 204 is a bad answer", Answer::raw(204, {}), Kind::badServerResponse, {}},
        {"an error status is a bad answer",
         Answer::json(500, {{u"result"_s, QJsonObject()}}),
         Kind::badServerResponse,
         {}},
        {"a body that is no JSON is the parser's error",
         Answer::raw(200, "<html>oops</html>", "text/html"),
         Kind::invalidJson,
         {}},
        {"an empty body is the parser's error", Answer::raw(200, {}), Kind::invalidJson, {}},
        {"a dropped connection is the transport's error", Answer::dropped(), Kind::networkError, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Standing, because the network layer sends a request again once when its connection drops.
        backend.scriptAlways(QStringLiteral("createLoginRequest"), c.answer);
        const CloudResult<QJsonObject> result = call(QStringLiteral("createLoginRequest"));
        backend.clearScripts();
        if (c.error) {
            ASSERT_FALSE(result.ok());
            EXPECT_STREQ(toString(result.error().kind()), toString(*c.error));
        } else {
            ASSERT_TRUE(result.ok()) << toString(result.error().kind());
            EXPECT_EQ(result.value(), c.result);
        }
    }
}

TEST_F(FunctionCallTest, SendsTheDataEnvelopeAndTheTokenOnlyWhenGiven)
{
    call(QStringLiteral("createLoginRequest"));
    ASSERT_EQ(backend.requestCount(QStringLiteral("createLoginRequest")), 1);
    const TestBackend::LoggedRequest plain = backend.requests().constLast();
    EXPECT_EQ(plain.method, "POST");
    EXPECT_EQ(plain.body, "{\"data\":{}}");
    EXPECT_EQ(plain.header("content-type"), "application/json");
    EXPECT_FALSE(plain.hasHeader("authorization"));

    // A token the backend does not know: its refusal (401) is a bad answer like any error status.
    const auto refused = call(QStringLiteral("createLoginRequest"),
                              {{u"deviceName"_s, QStringLiteral("Desk")}, {u"deviceId"_s, QStringLiteral("D-1")}},
                              QStringLiteral("some-token"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind(), Kind::badServerResponse);
    EXPECT_EQ(refused.error().httpStatus(), 401);
    EXPECT_EQ(backend.requests().constLast().header("authorization"), "Bearer some-token");
    EXPECT_EQ(backend.requests().constLast().json().value(u"data"_s).toObject().value(u"deviceId"_s), u"D-1"_s);
}

TEST_F(FunctionCallTest, AuthedCallWhileSignedOutFailsAndSendsNothing)
{
    const auto result = callAuthed(QStringLiteral("reportMacUsageFromMac"), {{u"buckets"_s, QJsonObject()}});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), Kind::userAuthenticationRequired);
    EXPECT_EQ(backend.requestCount(), 0);
}

TEST_F(FunctionCallTest, AuthedCallCarriesTheUsersIdToken)
{
    signIn(QStringLiteral("u1"));
    const auto result
        = callAuthed(QStringLiteral("reportMacUsageFromMac"), {{u"buckets"_s, QJsonObject {{u"1773144000"_s, 300}}}});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value().value(u"success"_s), true);
    const QByteArray authorization
        = backend.requests(QStringLiteral("reportMacUsageFromMac")).constLast().header("authorization");
    EXPECT_TRUE(authorization.startsWith("Bearer ey")) << authorization.constData();
    EXPECT_EQ(backend.usageSlots(QStringLiteral("u1")).value(QStringLiteral("1773144000")), 300);

    // A business refusal is a successful call whose result says so.
    const auto refused = callAuthed(QStringLiteral("spendTokensFromMac"),
                                    {{u"amount"_s, 10}, {u"idempotencyKey"_s, QStringLiteral("K")}});
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused.value().value(u"reason"_s), u"user_not_found"_s);
}

TEST_F(FunctionCallTest, HangingAnswerEndsAtTheTimeOut)
{
    backend.scriptOnce(QStringLiteral("createLoginRequest"), Answer::hanging());
    std::optional<CloudResult<QJsonObject>> result;
    FunctionsClient::shared()->call(QStringLiteral("createLoginRequest"), {}, std::nullopt, &context,
                                    [&result](const CloudResult<QJsonObject> &r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return backend.requestCount() == 1; }));
    advance(std::chrono::milliseconds(14'900));
    settle();
    EXPECT_FALSE(result.has_value());
    advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    ASSERT_FALSE(result->ok());
    EXPECT_EQ(result->error().kind(), Kind::timedOut);
}

TEST_F(FunctionCallTest, SlowAnswerWithinTheTimeOutArrives)
{
    backend.scriptOnce(QStringLiteral("createLoginRequest"), Answer::delayed(std::chrono::seconds(10)));
    std::optional<CloudResult<QJsonObject>> result;
    FunctionsClient::shared()->call(QStringLiteral("createLoginRequest"),
                                    {{u"deviceName"_s, u"Desk"_s}, {u"deviceId"_s, u"D-1"_s}}, std::nullopt, &context,
                                    [&result](const CloudResult<QJsonObject> &r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return backend.requestCount() == 1; }));
    settle();
    EXPECT_FALSE(result.has_value());
    advance(std::chrono::seconds(10));
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->ok());
    EXPECT_EQ(result->value().value(u"success"_s), true);
}

TEST_F(FunctionCallTest, CancelledCallNeverAnswers)
{
    backend.scriptOnce(QStringLiteral("createLoginRequest"), Answer::held());
    bool answered = false;
    CloudCall pending = FunctionsClient::shared()->call(QStringLiteral("createLoginRequest"), {}, std::nullopt,
                                                        &context, [&answered](const auto &) { answered = true; });
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    pending.cancel();
    backend.releaseHeld();
    advance(std::chrono::seconds(20));
    settle();
    EXPECT_FALSE(answered);
}

TEST_F(FunctionCallTest, RefusesWhatMustNotBeSent)
{
    struct Case
    {
        const char *name;
        QString base;
        QString function;
        QJsonObject payload;
        Kind error;
    };
    const Case cases[] = {
        {"a plain-http base off this machine",
         QStringLiteral("http://functions.example.com/"),
         QStringLiteral("spendTokensFromMac"),
         {},
         Kind::insecureURL},
        {"a base of another scheme",
         QStringLiteral("ftp://functions.example.com/"),
         QStringLiteral("spendTokensFromMac"),
         {},
         Kind::insecureURL},
        {"no base at all", QString(), QStringLiteral("spendTokensFromMac"), {}, Kind::notConfigured},
        {"a function name that is not one segment",
         backend.config().functionsBaseUrl,
         QStringLiteral("../token"),
         {},
         Kind::badURL},
        {"a payload number JSON cannot carry",
         backend.config().functionsBaseUrl,
         QStringLiteral("spendTokensFromMac"),
         {{u"amount"_s, std::numeric_limits<double>::infinity()}},
         Kind::invalidPayload},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CloudConfig config = backend.config();
        config.functionsBaseUrl = c.base;
        CloudApp::replaceForTesting(config, secretStorePointer());
        const auto result = call(c.function, c.payload, QStringLiteral("a-token"));
        ASSERT_FALSE(result.ok());
        EXPECT_STREQ(toString(result.error().kind()), toString(c.error));
    }
    EXPECT_EQ(backend.requestCount(), 0);
}

TEST_F(FunctionCallTest, BackendAnswersSpendsOnceAndSetsUsageSlots)
{
    backend.setDocument(QStringLiteral("users/u1"), {{u"progressTokenBalance"_s, 1000}});
    backend.setDocument(QStringLiteral("users/u1/macDevices/D-1"), {{u"deviceName"_s, QStringLiteral("Desk")}});
    signIn(QStringLiteral("u1"));
    const QJsonObject spend {{u"amount"_s, 400},
                             {u"category"_s, u"mac_unlock"_s},
                             {u"description"_s, u"soft unlock"_s},
                             {u"idempotencyKey"_s, u"K-1"_s}};
    EXPECT_EQ(callAuthed(QStringLiteral("spendTokensFromMac"), spend).value().value(u"success"_s), true);
    EXPECT_EQ(callAuthed(QStringLiteral("spendTokensFromMac"), spend).value().value(u"success"_s), true);
    EXPECT_EQ(backend.balance(QStringLiteral("u1")), 600);
    QJsonObject big = spend;
    big.insert(u"idempotencyKey"_s, u"K-2"_s);
    big.insert(u"amount"_s, 700);
    EXPECT_EQ(callAuthed(QStringLiteral("spendTokensFromMac"), big).value().value(u"reason"_s),
              u"insufficient_balance"_s);

    callAuthed(QStringLiteral("reportMacUsageFromMac"), {{u"buckets"_s, QJsonObject {{u"1773144000"_s, 300}}}});
    callAuthed(QStringLiteral("reportMacUsageFromMac"), {{u"buckets"_s, QJsonObject {{u"1773144000"_s, 450}}}});
    EXPECT_EQ(backend.usageSlots(QStringLiteral("u1")).value(QStringLiteral("1773144000")), 450);
}

TEST_F(FunctionCallTest, BackendPairsAsThePhoneWould)
{
    const auto created = call(QStringLiteral("createLoginRequest"),
                              {{u"deviceName"_s, QStringLiteral("Desk")}, {u"deviceId"_s, QStringLiteral("D-1")}});
    ASSERT_TRUE(created.ok());
    const QJsonObject redeem {{u"rid"_s, created.value().value(u"rid"_s)},
                              {u"secret"_s, created.value().value(u"secret"_s)}};
    EXPECT_EQ(call(QStringLiteral("redeemLoginRequest"), redeem).value().value(u"status"_s), u"pending"_s);

    ASSERT_TRUE(backend.confirmPairing(created.value().value(u"code"_s).toString(), QStringLiteral("u7")));
    const auto confirmed = call(QStringLiteral("redeemLoginRequest"), redeem);
    ASSERT_EQ(confirmed.value().value(u"status"_s), u"ok"_s);
    EXPECT_TRUE(backend.document(QStringLiteral("users/u7/macDevices/D-1")).has_value());

    std::optional<CloudResult<QString>> uid;
    auth()->signInWithCustomToken(confirmed.value().value(u"token"_s).toString(), &context,
                                  [&uid](const CloudResult<QString> &r) { uid = r; });
    EXPECT_EQ(await(uid).value(), QStringLiteral("u7"));
}

// ---- configuration ----

using CloudSettingsTest = TamsoTest;

TEST_F(CloudSettingsTest, ConfigureTakesEffectOnce)
{
    CloudConfig first;
    first.projectId = QStringLiteral("first");
    CloudConfig::setOverrideForTesting(first);
    MacAccountManager::configure();
    CloudConfig second;
    second.projectId = QStringLiteral("second");
    CloudConfig::setOverrideForTesting(second);
    MacAccountManager::configure();
    EXPECT_EQ(CloudApp::shared()->config().projectId, QStringLiteral("first"));
    EXPECT_FALSE(MacAccountManager::isBackendConfigured());
}

TEST_F(CloudSettingsTest, SettingsFileReplacesTheBuiltInValues)
{
    CloudConfig::setOverrideForTesting(std::nullopt);
    const QString path = configHome() + QStringLiteral("/TamsoMac/cloud.json");
    QDir().mkpath(configHome() + QStringLiteral("/TamsoMac"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"projectId": "demo", "apiKey": "k", "functionsBaseUrl": "http://127.0.0.1:9/functions",
                  "documentPollSeconds": 2.5})");
    file.close();

    const CloudConfig config = CloudConfig::load();
    EXPECT_EQ(config.projectId, QStringLiteral("demo"));
    EXPECT_EQ(config.functionsBaseUrl, QStringLiteral("http://127.0.0.1:9/functions/"));
    EXPECT_EQ(config.documentPollInterval, std::chrono::milliseconds(2500));
    EXPECT_EQ(config.documentsEndpoint, QStringLiteral("https://firestore.googleapis.com"));
    EXPECT_TRUE(config.isComplete());

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"projectId": 5})");
    file.close();
    EXPECT_EQ(CloudConfig::load().projectId, CloudConfig::builtIn().projectId);
    EXPECT_TRUE(logged(QStringLiteral("TamsoMac: cloud settings file is not valid — using the built-in settings")));
}

} // namespace

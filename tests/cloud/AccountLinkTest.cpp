#include <QFile>
#include <QSignalSpy>
#include <QUuid>

#include <memory>

#include "AccountTestFixture.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = TestBackend::Answer;
using Kind = MacAccountManager::PairingState::Kind;
using std::chrono::milliseconds;
using std::chrono::seconds;

class AccountLinkTest : public AccountTest
{
protected:
    Kind kind() { return account().pairing().kind(); }

    // Starts the loop and waits for its first open request.
    PairingState waitingRequest()
    {
        account().startPairing();
        EXPECT_TRUE(waitFor([&] { return kind() == Kind::waiting; }));
        return account().pairing();
    }

    int created() const { return backend.requestCount(u"createLoginRequest"_s); }
    int redeemed() const { return backend.requestCount(u"redeemLoginRequest"_s); }
};

TEST_F(AccountLinkTest, PairingLinksThePhoneAccount)
{
    backend.setDocument(u"users/u7"_s, {{u"progressTokenBalance"_s, 300}, {u"progressStreakCurrent"_s, 5}});
    QList<PairingState> states;
    QObject::connect(&account(), &MacAccountManager::pairingChanged, &context,
                     [&] { states.append(account().pairing()); });
    EXPECT_EQ(account().pairing(), PairingState::idle());

    const PairingState waiting = waitingRequest();
    const QJsonObject request = backend.lastPairingRequest();
    EXPECT_EQ(waiting, PairingState::waiting(request.value(u"rid"_s).toString(), request.value(u"code"_s).toString()));
    EXPECT_EQ(waiting.code().size(), 8);
    const std::optional<QString> deviceId = UserDefaults::standard()->string(MacAccountManager::deviceIdKey);
    ASSERT_TRUE(deviceId.has_value()) << "the first request makes the device id";
    EXPECT_EQ(request.value(u"deviceId"_s).toString(), *deviceId);
    EXPECT_EQ(request.value(u"deviceName"_s).toString(), MacAccountManager::deviceName());

    // Until the phone confirms, the same request is asked every 2 seconds.
    pass(seconds(2));
    pass(seconds(2));
    EXPECT_EQ(redeemed(), 2);
    EXPECT_EQ(account().pairing(), waiting);

    const QString typed = waiting.code().left(4).toLower() + u'-' + waiting.code().mid(4).toLower();
    ASSERT_TRUE(backend.confirmPairing(typed, u"u7"_s)) << "the code as a person types it";
    advance(seconds(2));
    ASSERT_TRUE(waitFor([&] { return account().linkedUid() == u"u7"_s; }));
    EXPECT_EQ(
        states,
        (QList<PairingState> {PairingState::creating(), waiting, PairingState::signingIn(), PairingState::idle()}));
    EXPECT_EQ(created(), 1);
    for (const auto &call : backend.requests(u"createLoginRequest"_s) + backend.requests(u"redeemLoginRequest"_s))
        EXPECT_FALSE(call.hasHeader("authorization")) << "pairing calls carry no token";

    ASSERT_TRUE(waitFor([&] { return account().mirror().has_value(); }));
    EXPECT_EQ(account().mirror()->tokenBalance, 300);
    EXPECT_EQ(account().mirror()->streak, 5);
    EXPECT_FALSE(account().linkRevoked());

    // Linked: the pairing view opening again starts nothing.
    states.clear();
    account().startPairing();
    pass(seconds(10));
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(created(), 1);
}

TEST_F(AccountLinkTest, RedeemAnswersKeepOrAbandonTheRequest)
{
    struct Case
    {
        const char *name;
        Answer answer;
        bool newRequest;
    };
    const Case cases[] = {
        {"not confirmed yet", Answer::result({{u"status"_s, u"pending"_s}}), false},
        {"no status at all", Answer::result({}), false},
        {"a status that is not a text", Answer::result({{u"status"_s, 1}}), false},
        {"a failed call", Answer::raw(500, "boom"), false},
        {"the request expired", Answer::result({{u"status"_s, u"expired"_s}}), true},
        {"confirmed without a token", Answer::result({{u"status"_s, u"ok"_s}}), true},
        {"confirmed with a token that is not a text", Answer::result({{u"status"_s, u"ok"_s}, {u"token"_s, 7}}), true},
    };
    PairingState waiting = waitingRequest();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int createdBefore = created();
        backend.scriptOnce(u"redeemLoginRequest"_s, c.answer);
        pass(milliseconds(1999));
        EXPECT_EQ(redeemed(), 0) << "the first poll waits 2 seconds";
        pass(milliseconds(1));
        if (c.newRequest) {
            // At once, with no wait: a new request id and code.
            ASSERT_TRUE(waitFor([&] { return kind() == Kind::waiting && account().pairing() != waiting; }));
            EXPECT_EQ(created(), createdBefore + 1);
            waiting = account().pairing();
        } else {
            EXPECT_EQ(account().pairing(), waiting);
            EXPECT_EQ(created(), createdBefore);
        }
        backend.clearLog();
        backend.clearScripts();
    }
}

TEST_F(AccountLinkTest, FailedAttemptIsRetriedThreeSecondsLater)
{
    const QJsonObject complete {
        {u"success"_s, true}, {u"rid"_s, u"R1"_s}, {u"code"_s, u"ABCDEFGH"_s}, {u"secret"_s, u"S1"_s}};
    const auto without = [&](const QString &key) {
        QJsonObject answer = complete;
        answer.remove(key);
        return Answer::result(answer);
    };
    QJsonObject textTrue = complete;
    textTrue.insert(u"success"_s, u"true"_s);
    struct Case
    {
        const char *name;
        Answer answer;
    };
    const Case cases[] = {
        {"success as the text \"true\"", Answer::result(textTrue)},
        {"no request id", without(u"rid"_s)},
        {"no secret", without(u"secret"_s)},
        {"a server error", Answer::raw(503, "busy")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.scriptOnce(u"createLoginRequest"_s, c.answer);
        account().startPairing();
        ASSERT_TRUE(waitFor([&] { return kind() == Kind::failed; }));
        pass(milliseconds(2999));
        EXPECT_EQ(created(), 1);
        EXPECT_EQ(kind(), Kind::failed);
        pass(milliseconds(1));
        ASSERT_TRUE(waitFor([&] { return kind() == Kind::waiting; }));
        EXPECT_EQ(created(), 2);
        account().stopPairing();
        backend.clearLog();
        backend.clearScripts();
    }

    // A refused sign-in is logged and starts over with a new request.
    const PairingState waiting = waitingRequest();
    ASSERT_TRUE(backend.confirmPairing(waiting.rid(), u"u7"_s));
    backend.scriptOnce(u"signIn"_s, Answer::raw(400, R"({"error":{"code":400,"message":"INVALID_CUSTOM_TOKEN"}})"));
    pass(seconds(2));
    EXPECT_EQ(kind(), Kind::failed);
    EXPECT_TRUE(logged(u"TamsoMac: signIn(withCustomToken:) failed: the sign-in was refused"_s));
    pass(seconds(3));
    EXPECT_EQ(kind(), Kind::waiting);
    EXPECT_NE(account().pairing(), waiting);
    EXPECT_EQ(AuthClient::shared()->currentUid(), std::nullopt);
}

// Whatever a stopped or replaced loop still has on the wire must neither write its state nor sign in.
TEST_F(AccountLinkTest, AbandonedLoopLeavesNoTrace)
{
    // Replaced while its request is being created.
    backend.scriptOnce(u"createLoginRequest"_s, Answer::held());
    account().startPairing();
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    const PairingState second = waitingRequest();
    backend.releaseHeld();
    settle();
    EXPECT_EQ(account().pairing(), second);
    EXPECT_EQ(created(), 2) << "the new loop made its own request";

    // Stopped while the confirmed request is being redeemed.
    ASSERT_TRUE(backend.confirmPairing(second.code(), u"u7"_s));
    backend.scriptOnce(u"redeemLoginRequest"_s, Answer::held());
    advance(seconds(2));
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    QSignalSpy changes(&account(), &MacAccountManager::pairingChanged);
    account().stopPairing();
    EXPECT_EQ(account().pairing(), PairingState::idle());
    backend.releaseHeld();
    pass(seconds(10));
    EXPECT_EQ(changes.count(), 1);

    // Stopped while signing in.
    const PairingState third = waitingRequest();
    ASSERT_TRUE(backend.confirmPairing(third.rid(), u"u7"_s));
    backend.scriptOnce(u"signIn"_s, Answer::held());
    advance(seconds(2));
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1 && kind() == Kind::signingIn; }));
    account().stopPairing();
    backend.releaseHeld();
    pass(seconds(10));
    EXPECT_EQ(account().pairing(), PairingState::idle());
    EXPECT_EQ(AuthClient::shared()->currentUid(), std::nullopt);
    EXPECT_EQ(account().linkedUid(), std::nullopt);

    // Stopping an idle loop publishes nothing.
    changes.clear();
    account().stopPairing();
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(AccountLinkTest, DeviceIdIsMadeOnceAndKept)
{
    struct Case
    {
        const char *name;
        std::optional<QString> stored;
        bool kept;
    };
    const Case cases[] = {
        {"none yet", std::nullopt, false},
        {"an upper-case id", u"6F1C2B0E-3D4A-4E5F-8A9B-0C1D2E3F4A5B"_s, true},
        {"a lower-case id", u"6f1c2b0e-3d4a-4e5f-8a9b-0c1d2e3f4a5b"_s, true},
        {"a path instead of an id", u"../../config/feedback"_s, false},
        {"an id in braces", u"{6F1C2B0E-3D4A-4E5F-8A9B-0C1D2E3F4A5B}"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard()->set(MacAccountManager::deviceIdKey, c.stored ? QVariant(*c.stored) : QVariant());
        const QString id = MacAccountManager::deviceId();
        if (c.kept) {
            EXPECT_EQ(id, *c.stored);
        } else {
            EXPECT_TRUE(!QUuid::fromString(id).isNull() && id == id.toUpper() && id.size() == 36) << id.toStdString();
        }
        EXPECT_EQ(MacAccountManager::deviceId(), id) << "made once, then kept";
        EXPECT_EQ(UserDefaults::standard()->string(MacAccountManager::deviceIdKey), id);
    }
}

TEST_F(AccountLinkTest, UnlinkSignsOutWithinThreeSecondsWhateverTheServerDoes)
{
    struct Case
    {
        const char *name;
        std::optional<Answer> deleteAnswer;
        milliseconds signedOutAfter;
    };
    const Case cases[] = {
        {"the device is deleted", std::nullopt, milliseconds(0)},
        {"the delete is refused", Answer::raw(503, "busy"), milliseconds(0)},
        {"the server hangs", Answer::hanging(), seconds(3)},
    };
    const QString deviceId = MacAccountManager::deviceId();
    const QString device = u"users/u1/macDevices/"_s + deviceId;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.setDocument(device, {{u"deviceName"_s, u"Desk"_s}});
        link(u"u1"_s);
        if (c.deleteAnswer)
            backend.scriptOnce(u"delete"_s, *c.deleteAnswer);

        account().unlink();
        if (c.signedOutAfter.count() > 0) {
            advance(c.signedOutAfter - milliseconds(1));
            settle();
            EXPECT_EQ(account().linkedUid(), u"u1"_s);
            advance(milliseconds(1));
        }
        ASSERT_TRUE(waitFor([&] { return !account().linkedUid().has_value(); }));
        EXPECT_EQ(AuthClient::shared()->currentUid(), std::nullopt);
        EXPECT_EQ(account().mirror(), std::nullopt);
        EXPECT_FALSE(account().linkRevoked());
        EXPECT_EQ(backend.requests(u"delete:"_s + device).size(), 1);
        EXPECT_EQ(backend.document(device).has_value(), c.deleteAnswer.has_value());
        EXPECT_EQ(MacAccountManager::deviceId(), deviceId) << "unlinking keeps the device id";
        backend.clearScripts();
        backend.clearLog();
    }

    // Unlinking while not linked only makes sure nobody is signed in.
    account().unlink();
    advance(seconds(5));
    settle();
    EXPECT_EQ(backend.requestCount(), 0);
}

TEST_F(AccountLinkTest, KeptUserIsLinkedBeforeAnyNetworkAnswer)
{
    link(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(AuthClient::sessionFilePath()); }));

    // The next start, with the backend slow to answer anything.
    backend.scriptAlways(u"get"_s, Answer::held());
    restart();
    SharedInstances::install(std::make_unique<MacAccountManager>());
    EXPECT_EQ(account().linkedUid(), u"u1"_s);
    EXPECT_EQ(account().mirror(), std::nullopt) << "the document has not come yet";

    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; })) << "the mirror started at once";
    backend.clearScripts();
    backend.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return account().mirror().has_value(); }));
    EXPECT_EQ(account().mirror()->tokenBalance, 100);
}

} // namespace

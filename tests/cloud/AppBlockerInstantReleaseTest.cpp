#include "CloudTestFixture.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "platform/UserDefaults.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = TestBackend::Answer;
using Result = AppBlocker::InstantReleaseResult;

const QString kFunction = QStringLiteral("consumeInstantReleaseFromMac");

} // namespace

// The instant release of a session that the server settles is asked of the server: its answer alone
// decides, and every answer but a success leaves the session running.
class AppBlockerInstantReleaseTest : public CloudTest
{
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        linkPhoneAccount(1'000);
    }

    AppBlocker &blocker() { return *AppBlocker::shared(); }

    Result release()
    {
        std::optional<Result> result;
        blocker().instantReleaseHard(&context, [&result](const Result &r) { result = r; });
        return await(result);
    }
};

TEST_F(AppBlockerInstantReleaseTest, EveryAnswerButSuccessLeavesTheSessionRunning)
{
    struct Case
    {
        const char *name;
        Answer answer;
        Result expected;
    };
    const Case cases[] = {
        {"a cooldown with its time and quota",
         Answer::result({{u"success"_s, false},
                         {u"reason"_s, u"cooldown"_s},
                         {u"availableAt"_s, 1'900'000'000.5},
                         {u"level"_s, u"monthly"_s}}),
         Result::cooldown(1'900'000'000.5, QStringLiteral("monthly"))},
        {"a cooldown without time or quota", Answer::result({{u"success"_s, false}, {u"reason"_s, u"cooldown"_s}}),
         Result::cooldown(0, QStringLiteral("weekly"))},
        {"switched off",
         Answer::result({{u"success"_s, false}, {u"reason"_s, u"disabled"_s}}),
         {Result::Kind::disabled}},
        {"too few tokens",
         Answer::result({{u"success"_s, false}, {u"reason"_s, u"insufficient_balance"_s}}),
         {Result::Kind::insufficientBalance}},
        {"the server no longer runs it",
         Answer::result({{u"success"_s, false}, {u"reason"_s, u"session_not_active"_s}}),
         {Result::Kind::noActiveSession}},
        {"released already",
         Answer::result({{u"success"_s, false}, {u"reason"_s, u"already_released"_s}}),
         {Result::Kind::noActiveSession}},
        {"unknown to the server",
         Answer::result({{u"success"_s, false}, {u"reason"_s, u"session_not_found"_s}}),
         {Result::Kind::noActiveSession}},
        {"another reason is passed on", Answer::result({{u"success"_s, false}, {u"reason"_s, u"too_soon"_s}}),
         Result::failed(QStringLiteral("too_soon"))},
        {"no reason is a server error", Answer::result({{u"success"_s, false}}),
         Result::failed(QStringLiteral("server_error"))},
        {"a success that is not the value true", Answer::result({{u"success"_s, u"true"_s}}),
         Result::failed(QStringLiteral("server_error"))},
        {"an error status is a network error",
         Answer::json(500, {{u"error"_s, u"internal"_s}}),
         {Result::Kind::networkError}},
    };
    blocker().setTokenBalance(50);
    ASSERT_TRUE(blocker().activateHard({QStringLiteral("ru.keepcoder.Telegram")}, {}, 300, 60));
    const HardBlockSession session = *blocker().hardSession();
    const qsizetype ledgerSize = TokenLedger::shared()->transactions().size();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.scriptAlways(kFunction, c.answer);
        EXPECT_EQ(release(), c.expected);
        backend.clearScripts();
        EXPECT_EQ(blocker().hardSession(), session);
        EXPECT_EQ(blocker().currentMode(), FocusMode::hard);
        EXPECT_EQ(TokenLedger::shared()->transactions().size(), ledgerSize);
    }
    const QJsonObject payload = backend.requests(kFunction).constLast().json().value(u"data"_s).toObject();
    EXPECT_EQ(payload, QJsonObject({{u"sessionId"_s, JsonCoding::encodeUuid(session.id)}}));
    EXPECT_EQ(blocker().tokenBalance(), 50) << "no local balance check or change";
}

TEST_F(AppBlockerInstantReleaseTest, ASuccessBooksTheFeeAndEndsTheSession)
{
    blocker().setTokenBalance(50);
    ASSERT_TRUE(blocker().activateHard({QStringLiteral("ru.keepcoder.Telegram")}, {}, 300, 60));
    backend.scriptOnce(kFunction, Answer::result({{u"success"_s, true}}));

    EXPECT_EQ(release(), Result {Result::Kind::success});
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
    EXPECT_EQ(blocker().tokenBalance(), 50);
    const MacTokenTransaction fee = TokenLedger::shared()->transactions().constLast();
    EXPECT_EQ(fee.amount, -300);
    EXPECT_EQ(fee.description, QStringLiteral("Instant release fee"));
    EXPECT_EQ(fee.category, QStringLiteral("hardBlock"));
    EXPECT_FALSE(UserDefaults::standard()->contains(AppBlocker::instantReleaseLastUsedKey));
    ASSERT_TRUE(waitFor([] { return SessionSummaryWindowManager::shared()->surrenderSummary().has_value(); }));
    EXPECT_EQ(SessionSummaryWindowManager::shared()->surrenderSummary()->stakedLost, 600);
}

TEST_F(AppBlockerInstantReleaseTest, ALateApprovalEndsNothingButTheSessionItWasAskedFor)
{
    ASSERT_TRUE(blocker().activateHard({QStringLiteral("ru.keepcoder.Telegram")}, {}, 300, 60));
    // The server approves, but its answer takes a few seconds to arrive.
    Answer approval = Answer::result({{u"success"_s, true}});
    approval.delay = std::chrono::seconds(5);
    backend.scriptOnce(kFunction, approval);
    std::optional<Result> result;
    blocker().instantReleaseHard(&context, [&result](const Result &r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return backend.requestCount(kFunction) == 1; }));

    // Meanwhile that session was cancelled and another one started.
    ASSERT_TRUE(blocker().cancelHardWithinGrace());
    ASSERT_TRUE(blocker().activateHard({QStringLiteral("ru.keepcoder.Telegram")}, {}, 200, 30));
    const HardBlockSession newer = *blocker().hardSession();
    advance(std::chrono::seconds(5));

    EXPECT_EQ(await(result), Result {Result::Kind::success});
    EXPECT_EQ(blocker().hardSession(), newer);
    EXPECT_EQ(blocker().currentMode(), FocusMode::hard);
    const MacTokenTransaction fee = TokenLedger::shared()->transactions().constLast();
    EXPECT_EQ(fee.description, QStringLiteral("Instant release fee"));
    EXPECT_EQ(fee.amount, -300) << "the fee of the session the server released";
    settle();
    EXPECT_FALSE(SessionSummaryWindowManager::shared()->surrenderSummary().has_value());
}

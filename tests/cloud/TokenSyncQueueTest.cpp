#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include "AccountTestFixture.h"
#include "AppIds.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacTokenSyncQueue.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Answer = TestBackend::Answer;
using Op = MacTokenSyncQueue::Op;
using Kind = Op::Kind;

const QString kUid = u"u1"_s;

QString newId()
{
    return JsonCoding::encodeUuid(QUuid::createUuid());
}

QString functionOf(Kind kind)
{
    switch (kind) {
    case Kind::spend:
        return u"spendTokensFromMac"_s;
    case Kind::hardStart:
        return u"startHardBlockSessionFromMac"_s;
    case Kind::hardClaim:
        return u"claimHardBlockRewardFromMac"_s;
    case Kind::hardCancel:
        return u"cancelHardBlockSessionFromMac"_s;
    case Kind::hardSurrender:
        return u"surrenderHardBlockSessionFromMac"_s;
    }
    return {};
}

Answer refused(const QString &reason)
{
    return Answer::result({{u"success"_s, false}, {u"reason"_s, reason}});
}

const Answer kAccepted = Answer::result({{u"success"_s, true}});

} // namespace

// The outbox against the test backend: operations are delivered head first, one at a time, and the
// server's answer decides what becomes of each.
class TokenSyncQueueTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        backend.setDocument(u"users/u1"_s, {{u"progressTokenBalance"_s, 1'000}});
        backend.setDocument(u"users/u1/macDevices/this-mac"_s, {{u"deviceName"_s, u"test"_s}});
    }

    MacTokenSyncQueue &outbox() { return *MacTokenSyncQueue::shared(); }
    AppBlocker &blocker() { return *AppBlocker::shared(); }

    static Op op(Kind kind, qint64 amount = 0, const std::optional<QString> &uid = kUid)
    {
        Op op;
        op.kind = kind;
        op.id = newId();
        op.amount = amount;
        op.description = kind == Kind::spend ? u"soft unlock"_s : QString();
        op.createdAt = Clock::current().now();
        op.uid = uid;
        return op;
    }

    // Lets the passes under way (and those already asked for) run to their end, answers included.
    void drain()
    {
        ASSERT_TRUE(waitFor([&] { return !outbox().isProcessing() && waitForQuiet(); }));
    }

    // Virtual time moved on one pass interval at a time, each pass's calls answered before the next:
    // one long jump would run a call's own time-out before its answer arrives.
    void passInSteps(std::chrono::seconds total)
    {
        for (std::chrono::seconds done {0}; done < total; done += MacTokenSyncQueue::kPassInterval) {
            pass(MacTokenSyncQueue::kPassInterval);
            drain();
        }
    }

    // The outbox's functions called so far, in order, with the id each was about.
    QStringList calls() const
    {
        QStringList calls;
        for (const TestBackend::LoggedRequest &request : backend.requests()) {
            if (!request.route.endsWith(u"FromMac"_s) || request.route == u"reportMacUsageFromMac"_s)
                continue;
            const QJsonObject data = request.json().value(u"data"_s).toObject();
            const QString id = data.contains(u"sessionId"_s) ? data.value(u"sessionId"_s).toString()
                                                             : data.value(u"idempotencyKey"_s).toString();
            calls.append(request.route + u' ' + id);
        }
        return calls;
    }

    // What the outbox and the blocker's rejection handlers logged.
    QStringList settlementLines() const
    {
        QStringList lines;
        for (const QString &line : logLines()) {
            if (line.startsWith(u"TamsoMac "_s) || line.startsWith(u"TamsoMac: spend of"_s)
                || line.startsWith(u"TamsoMac: hard session"_s) || line.startsWith(u"TamsoMac: hard cancel"_s))
                lines.append(line);
        }
        return lines;
    }

    QList<Kind> queuedKinds() const
    {
        QList<Kind> kinds;
        for (const Op &queued : MacTokenSyncQueue::shared()->ops())
            kinds.append(queued.kind);
        return kinds;
    }

    // A new process: the cloud clients, the account and the outbox made again from what is stored.
    void restartApp()
    {
        restart();
        SharedInstances::install(std::make_unique<MacAccountManager>());
        SharedInstances::install(std::make_unique<MacTokenSyncQueue>());
    }
};

struct SettleCase
{
    const char *name;
    Kind kind;
    Answer answer;
    // Still at the head afterwards.
    bool stays;
    // The lines logged; "<id>" stands for the operation's id.
    QStringList lines;
    // The server cannot be reached at all (the answer is not used).
    bool offline = false;
};

class SettleTableTest : public TokenSyncQueueTest, public ::testing::WithParamInterface<SettleCase>
{
};

TEST_P(SettleTableTest, TheAnswerDecidesTheOperationsFate)
{
    const SettleCase &c = GetParam();
    link(kUid);
    backend.scriptOnce(functionOf(c.kind), c.answer);
    if (c.offline)
        backend.stop();
    QString id;
    if (c.kind == Kind::hardStart) {
        // A start comes from the blocker, so that a final refusal has a session to undo.
        ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 400, 60));
        id = JsonCoding::encodeUuid(blocker().hardSession()->id);
    } else {
        const Op queued = op(c.kind, c.kind == Kind::hardClaim || c.kind == Kind::hardSurrender ? 0 : 400);
        id = queued.id;
        outbox().enqueue(queued);
    }
    drain();

    EXPECT_EQ(calls(), c.offline ? QStringList() : QStringList {functionOf(c.kind) + u' ' + id})
        << "one call, nothing else";
    EXPECT_EQ(outbox().ops().size(), c.stays ? 1 : 0);
    QStringList expected;
    for (const QString &line : c.lines)
        expected.append(QString(line).replace(u"<id>"_s, id));
    EXPECT_EQ(settlementLines(), expected);
    if (c.kind == Kind::hardStart) {
        const bool undone = std::any_of(c.lines.begin(), c.lines.end(),
                                        [](const QString &line) { return line.startsWith(u"TamsoMac: hard"_s); });
        EXPECT_EQ(blocker().hardSession().has_value(), !undone);
    }
    for (const QString &secret : backend.issuedSecrets()) {
        for (const QString &line : logLines())
            EXPECT_FALSE(line.contains(secret)) << "a token reached the log";
    }
}

const SettleCase kSettleCases[] = {
    {"spend_accepted", Kind::spend, kAccepted, false, {}},
    {"spend_refused_for_its_balance_while_fresh",
     Kind::spend,
     refused(u"insufficient_balance"_s),
     false,
     {u"TamsoMac spend[<id>] rejected: insufficient_balance"_s,
      u"TamsoMac: spend of 400 rejected by server: insufficient_balance"_s}},
    {"spend_refused_for_another_reason",
     Kind::spend,
     refused(u"invalid_amount"_s),
     false,
     {u"TamsoMac spend[<id>] rejected: invalid_amount"_s}},
    {"spend_refused_with_a_line_break_in_the_reason",
     Kind::spend,
     refused(u"over\nlimit"_s),
     false,
     {u"TamsoMac spend[<id>] rejected: over\\nlimit"_s}},
    {"spend_answered_without_success", Kind::spend, Answer::result({}), false, {u"TamsoMac spend[<id>] rejected: "_s}},
    {"spend_met_by_a_server_error", Kind::spend, refused(u"server_error"_s), true, {}},
    {"spend_that_cannot_reach_the_server", Kind::spend, kAccepted, true, {}, true},
    {"spend_whose_answer_is_an_error_status", Kind::spend, Answer::json(503, {}), true, {}},
    {"hard_start_accepted", Kind::hardStart, kAccepted, false, {}},
    {"hard_start_refused_for_good",
     Kind::hardStart,
     refused(u"not_mac_linked"_s),
     false,
     {u"TamsoMac: hard session <id> rejected by server: not_mac_linked"_s}},
    {"hard_start_refused_for_an_unknown_reason", Kind::hardStart, refused(u"maintenance"_s), true, {}},
    {"hard_start_answered_without_success", Kind::hardStart, Answer::result({}), true, {}},
    {"hard_start_met_by_a_server_error", Kind::hardStart, refused(u"server_error"_s), true, {}},
    {"hard_start_that_cannot_reach_the_server", Kind::hardStart, kAccepted, true, {}, true},
    {"hard_start_whose_answer_is_an_error_status", Kind::hardStart, Answer::json(500, {}), true, {}},
    {"claim_accepted", Kind::hardClaim, kAccepted, false, {}},
    {"claim_not_due_yet_and_alone", Kind::hardClaim, refused(u"not_expired_yet"_s), true, {}},
    {"claim_refused",
     Kind::hardClaim,
     refused(u"session_not_found"_s),
     false,
     {u"TamsoMac hardClaim[<id>] rejected: session_not_found"_s}},
    {"claim_met_by_a_server_error", Kind::hardClaim, refused(u"server_error"_s), true, {}},
    {"cancel_accepted", Kind::hardCancel, kAccepted, false, {}},
    {"cancel_refused",
     Kind::hardCancel,
     refused(u"session_not_active"_s),
     false,
     {u"TamsoMac hardCancel[<id>] rejected: session_not_active"_s}},
    {"cancel_whose_answer_is_an_error_status", Kind::hardCancel, Answer::json(500, {}), true, {}},
    {"surrender_accepted", Kind::hardSurrender, kAccepted, false, {}},
    {"surrender_refused",
     Kind::hardSurrender,
     refused(u"session_not_found"_s),
     false,
     {u"TamsoMac hardSurrender[<id>] rejected: session_not_found"_s}},
    {"surrender_whose_answer_has_no_result", Kind::hardSurrender, Answer::json(200, {}), true, {}},
};

INSTANTIATE_TEST_SUITE_P(Outbox, SettleTableTest, ::testing::ValuesIn(kSettleCases),
                         [](const ::testing::TestParamInfo<SettleCase> &row) { return std::string(row.param.name); });

TEST_F(TokenSyncQueueTest, WhatEachFunctionIsSent)
{
    link(kUid);
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 300, 90));
    const HardBlockSession session = *blocker().hardSession();
    drain();
    Op spend = op(Kind::spend, 200);
    spend.id = u"6F1C2B0E-3D4A-4E5F-8A9B-0C1D2E3F4A5B"_s;
    outbox().enqueue(spend);
    outbox().enqueue(op(Kind::hardSurrender));
    drain();

    const QJsonObject start = backend.requests(functionOf(Kind::hardStart)).value(0).json().value(u"data"_s).toObject();
    EXPECT_EQ(start,
              QJsonObject({{u"sessionId"_s, JsonCoding::encodeUuid(session.id)},
                           {u"stakedTokens"_s, 300},
                           {u"durationMin"_s, 90},
                           {u"startedAt"_s, double(session.startDate.toMSecsSinceEpoch()) / 1000.0}}));
    EXPECT_EQ(backend.requests(functionOf(Kind::spend)).value(0).json().value(u"data"_s).toObject(),
              QJsonObject({{u"amount"_s, 200},
                           {u"category"_s, u"mac_unlock"_s},
                           {u"description"_s, u"soft unlock"_s},
                           {u"idempotencyKey"_s, spend.id}}));
    EXPECT_EQ(backend.requests(functionOf(Kind::hardSurrender)).value(0).json().value(u"data"_s).toObject().keys(),
              QStringList {u"sessionId"_s});
    EXPECT_EQ(backend.balance(kUid), 1'000 - 300 - 200) << "the server took the stake and the spend";
}

TEST_F(TokenSyncQueueTest, ARefusalForBalanceIsToldOnlyWhileTheUnlockIsFresh)
{
    struct Case
    {
        const char *name;
        std::chrono::seconds age;
        bool told;
    };
    const Case cases[] = {
        {"299 seconds old: told", 299s, true},
        {"300 seconds old: only logged", 300s, false},
    };
    link(kUid);
    backend.scriptAlways(functionOf(Kind::spend), refused(u"insufficient_balance"_s));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = platform().notifications.posted().size();
        Op spend = op(Kind::spend, 400);
        spend.createdAt = Clock::current().now().addSecs(-c.age.count());
        outbox().enqueue(spend);
        drain();
        scheduler().runPending();
        EXPECT_TRUE(outbox().ops().isEmpty());
        EXPECT_TRUE(logged(u"TamsoMac spend["_s + spend.id + u"] rejected: insufficient_balance"_s));
        const QList<FakeNotifications::Posted> posted = platform().notifications.posted().mid(before);
        if (c.told) {
            ASSERT_EQ(posted.size(), 1);
            EXPECT_EQ(posted[0].body, u"Couldn't charge 400 tokens for that unlock \u2014 your balance was too low."_s);
        } else {
            EXPECT_TRUE(posted.isEmpty());
        }
    }
}

TEST_F(TokenSyncQueueTest, AClaimNotDueYetWaitsBehindTheOthersWithinThePassBudget)
{
    struct Case
    {
        const char *name;
        QList<Kind> queued;
        // Calls by position in `queued`.
        QList<int> calls;
        QList<Kind> left;
    };
    const Case cases[] = {
        {"alone: one call, it stays", {Kind::hardClaim}, {0}, {Kind::hardClaim}},
        {"two claims: first, second, first again; the order stays",
         {Kind::hardClaim, Kind::hardClaim},
         {0, 1, 0},
         {Kind::hardClaim, Kind::hardClaim}},
        {"ahead of a spend: the spend goes through, the claim is tried again",
         {Kind::hardClaim, Kind::spend},
         {0, 1, 0},
         {Kind::hardClaim}},
    };
    link(kUid);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearLog();
        backend.scriptAlways(functionOf(Kind::hardClaim), refused(u"not_expired_yet"_s));
        // Queued in one turn, so that one pass finds them all.
        QList<Op> queued;
        for (Kind kind : c.queued) {
            queued.append(op(kind, kind == Kind::spend ? 100 : 0));
            outbox().enqueue(queued.last());
        }
        drain();
        QStringList expected;
        for (int index : c.calls)
            expected.append(functionOf(queued[index].kind) + u' ' + queued[index].id);
        EXPECT_EQ(calls(), expected);
        EXPECT_EQ(queuedKinds(), c.left);
        if (!c.left.isEmpty()) {
            EXPECT_EQ(outbox().ops().first().id, queued.first().id);
        }

        // Once due, the claims go.
        backend.clearScripts();
        backend.scriptAlways(functionOf(Kind::hardClaim), kAccepted);
        outbox().processSoon();
        drain();
        ASSERT_TRUE(outbox().ops().isEmpty());
        backend.clearScripts();
    }
}

TEST_F(TokenSyncQueueTest, ACancelThatCameTooLateBooksTheLossAndSurrendersInTheSamePass)
{
    link(kUid);
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 300, 60));
    const QString id = JsonCoding::encodeUuid(blocker().hardSession()->id);
    drain();
    ASSERT_EQ(backend.hardSession(id).value(u"state"_s), u"active"_s);

    // Cancelled on time here, but the network is gone until after the server's own grace window; the
    // machine wakes with it.
    advance(45s);
    backend.stop();
    ASSERT_TRUE(blocker().cancelHardWithinGrace());
    drain();
    advance(20s);
    drain();
    ASSERT_EQ(queuedKinds(), QList<Kind> {Kind::hardCancel});
    backend.start();
    platform().workspace.wake();
    drain();

    EXPECT_EQ(calls().mid(1),
              QStringList({functionOf(Kind::hardCancel) + u' ' + id, functionOf(Kind::hardSurrender) + u' ' + id}));
    EXPECT_TRUE(outbox().ops().isEmpty());
    EXPECT_EQ(backend.hardSession(id).value(u"state"_s), u"surrendered"_s);
    EXPECT_TRUE(logged(u"TamsoMac: hard cancel arrived past the server grace window \u2014 stake of 300 lost"_s));
    const MacTokenTransaction lost = TokenLedger::shared()->transactions().constLast();
    EXPECT_EQ(lost.amount, -300);
    EXPECT_EQ(lost.description, u"Hard Block lost"_s);
    scheduler().runPending();
    ASSERT_EQ(platform().notifications.posted().size(), 1);
    EXPECT_EQ(platform().notifications.posted()[0].body,
              u"The cancel didn't reach the server within the grace window \u2014 your stake was lost."_s);

    // A cancel without a stake books nothing, but still surrenders.
    backend.clearLog();
    backend.scriptOnce(functionOf(Kind::hardCancel), refused(u"grace_window_expired"_s));
    const Op cancel = op(Kind::hardCancel, 0);
    outbox().enqueue(cancel);
    drain();
    EXPECT_EQ(calls(),
              QStringList({functionOf(Kind::hardCancel) + u' ' + cancel.id,
                           functionOf(Kind::hardSurrender) + u' ' + cancel.id}));
    EXPECT_EQ(TokenLedger::shared()->transactions().constLast().description, u"Hard Block lost"_s);
    EXPECT_EQ(TokenLedger::shared()->transactions().size(), 3) << "commitment, refund, loss";
}

TEST_F(TokenSyncQueueTest, AStoredQueueIsResumedAfterARestart)
{
    // Stored by an earlier run: an operation from before accounts were recorded, a damaged entry,
    // one of another account and one of this account.
    Op legacy = op(Kind::spend, 50, std::nullopt);
    Op other = op(Kind::spend, 70, u"someone-else"_s);
    Op own = op(Kind::spend, 90);
    const QJsonArray stored {legacy.toJson(), QJsonObject {{u"kind"_s, u"refund"_s}}, other.toJson(), own.toJson()};
    UserDefaults::standard()->set(MacTokenSyncQueue::storageKey, QJsonDocument(stored).toJson());

    // Started while nobody is linked: the pass stops at the first operation that has an account.
    outbox();
    drain();
    EXPECT_TRUE(logged(u"TamsoMac: Skipped unreadable token outbox entry 1"_s));
    EXPECT_TRUE(logged(u"TamsoMac op["_s + legacy.id + u"] dropped: legacy op without uid"_s));
    EXPECT_EQ(outbox().ops(), QList<Op>({other, own}));
    EXPECT_TRUE(calls().isEmpty());

    // Linked again: the other account's operation is dropped and this account's goes at the next pass.
    link(kUid);
    pass(MacTokenSyncQueue::kPassInterval);
    drain();
    EXPECT_TRUE(logged(u"TamsoMac op["_s + other.id + u"] dropped: uid mismatch"_s));
    EXPECT_EQ(calls(), QStringList {functionOf(Kind::spend) + u' ' + own.id});
    EXPECT_TRUE(outbox().ops().isEmpty());

    // A spend queued while the server is away survives the restart and is sent once afterwards.
    ASSERT_TRUE(waitFor([] { return QFile::exists(AuthClient::sessionFilePath()); }));
    backend.stop();
    const Op late = op(Kind::spend, 40);
    outbox().enqueue(late);
    drain();
    ASSERT_EQ(outbox().ops().size(), 1);
    backend.start();
    restartApp();
    drain();
    EXPECT_EQ(calls().count(functionOf(Kind::spend) + u' ' + late.id), 1);
    EXPECT_TRUE(outbox().ops().isEmpty());
    EXPECT_EQ(backend.balance(kUid), 1'000 - 90 - 40);
}

TEST_F(TokenSyncQueueTest, ARefusalNoRetryChangesEndsAfterTheLimit)
{
    link(kUid);
    backend.scriptAlways(functionOf(Kind::hardStart), refused(u"maintenance"_s));
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 400, 120));
    const QString id = JsonCoding::encodeUuid(blocker().hardSession()->id);
    const Op spend = op(Kind::spend, 100);
    outbox().enqueue(spend);
    drain();
    EXPECT_EQ(outbox().ops().first().refusals, 1);
    EXPECT_EQ(queuedKinds(), QList<Kind>({Kind::hardStart, Kind::spend})) << "the start holds up the spend";

    // The count is kept with the operation, so a restart does not start it over.
    ASSERT_TRUE(waitFor([] { return QFile::exists(AuthClient::sessionFilePath()); }));
    restartApp();
    drain();
    EXPECT_EQ(outbox().ops().first().refusals, 2);
    for (qint64 refusal = 3; refusal < MacTokenSyncQueue::kMaxRefusals; ++refusal) {
        pass(MacTokenSyncQueue::kPassInterval);
        drain();
    }
    ASSERT_EQ(outbox().ops().first().refusals, MacTokenSyncQueue::kMaxRefusals - 1);
    EXPECT_TRUE(blocker().hardSession().has_value());

    pass(MacTokenSyncQueue::kPassInterval);
    drain();
    EXPECT_TRUE(logged(u"TamsoMac hardStart["_s + id + u"] dropped: refused 10 times (maintenance)"_s));
    EXPECT_TRUE(logged(u"TamsoMac: hard session "_s + id + u" rejected by server: maintenance"_s));
    EXPECT_FALSE(blocker().hardSession().has_value()) << "the session the server never started is undone";
    EXPECT_TRUE(outbox().ops().isEmpty()) << "and the spend behind it went through";
    EXPECT_EQ(calls().count(functionOf(Kind::spend) + u' ' + spend.id), 1);
}

TEST_F(TokenSyncQueueTest, AnAnswerWithoutARefusalReasonIsNotReachableAndNeverDropped)
{
    link(kUid);
    struct Case
    {
        const char *name;
        Kind kind;
        Answer answer;
    };
    const Case cases[] = {
        {"a function not deployed for a while (404)", Kind::hardClaim, Answer::json(404, {})},
        {"a proxy's page (400 without a reason)", Kind::hardCancel,
         Answer::raw(400, "<html>Bad Request</html>", "text/html")},
        {"a refused surrender with no reason named", Kind::hardSurrender, Answer::json(400, {})},
        {"a start refused without a reason", Kind::hardStart, refused(QString())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearScripts();
        backend.scriptAlways(functionOf(c.kind), c.answer);
        const Op queued = op(c.kind, c.kind == Kind::hardStart ? 100 : 0);
        outbox().enqueue(queued);
        drain();
        // Long enough for more tries than the refusal limit, however far apart they come.
        passInSteps(40min);
        ASSERT_EQ(outbox().ops().size(), 1) << "kept for when the server can be reached";
        EXPECT_EQ(outbox().ops().first().refusals, 0);
        EXPECT_GT(calls().count(functionOf(c.kind) + u' ' + queued.id), int(MacTokenSyncQueue::kMaxRefusals));

        // Reachable again: it goes through.
        backend.clearScripts();
        backend.scriptAlways(functionOf(c.kind), kAccepted);
        passInSteps(MacTokenSyncQueue::kMaxRetryDelay);
        EXPECT_TRUE(outbox().ops().isEmpty());
    }
}

TEST_F(TokenSyncQueueTest, RetriesOfAServerNotReachableWaitLongerEachTime)
{
    link(kUid);
    backend.scriptAlways(functionOf(Kind::spend), Answer::json(503, {}));
    const Op spend = op(Kind::spend, 100);
    const QString call = functionOf(Kind::spend) + u' ' + spend.id;
    outbox().enqueue(spend);
    drain();
    ASSERT_EQ(calls().count(call), 1);

    // Each wait is a call that comes only once it has passed in full.
    const auto expectRetryAfter = [&](std::chrono::seconds wait, const char *when) {
        SCOPED_TRACE(when);
        const qsizetype before = calls().count(call);
        pass(wait - 1s);
        drain();
        EXPECT_EQ(calls().count(call), before) << "tried again too soon";
        pass(1s);
        drain();
        EXPECT_EQ(calls().count(call), before + 1) << "not tried again when due";
    };
    expectRetryAfter(30s, "the first retry, at the pass interval");
    expectRetryAfter(60s, "doubled");
    expectRetryAfter(120s, "doubled again");
    expectRetryAfter(240s, "and again");
    expectRetryAfter(MacTokenSyncQueue::kMaxRetryDelay, "up to the cap");
    expectRetryAfter(MacTokenSyncQueue::kMaxRetryDelay, "and there it stays");

    // A new operation waits behind the one at the head for the same retry.
    const Op second = op(Kind::spend, 50);
    outbox().enqueue(second);
    drain();
    EXPECT_EQ(calls().count(call), 7);
    ASSERT_EQ(outbox().ops().size(), 2) << "nothing is dropped";
    EXPECT_EQ(outbox().ops().first().refusals, 0) << "nor counted as a refusal";

    // Waking starts over: a try at once, then the pass interval again.
    platform().workspace.wake();
    drain();
    EXPECT_EQ(calls().count(call), 8);
    expectRetryAfter(30s, "after waking");
    expectRetryAfter(60s, "doubled after waking");

    // An answer starts over too: the head goes through, and the next time the server is away the
    // first retry comes after the pass interval.
    backend.clearScripts();
    backend.scriptOnce(functionOf(Kind::spend), kAccepted);
    backend.scriptAlways(functionOf(Kind::spend), Answer::json(503, {}));
    pass(120s);
    drain();
    ASSERT_EQ(outbox().ops().size(), 1);
    const QString secondCall = functionOf(Kind::spend) + u' ' + second.id;
    ASSERT_EQ(calls().count(secondCall), 1) << "the spend behind went on in the same pass";
    const qsizetype before = calls().count(secondCall);
    pass(29s);
    drain();
    EXPECT_EQ(calls().count(secondCall), before);
    pass(1s);
    drain();
    EXPECT_EQ(calls().count(secondCall), before + 1);
}

TEST_F(TokenSyncQueueTest, ASettledSpendCountsUntilTheMirrorHasReadTheBalanceAfterIt)
{
    backend.setDocument(u"users/u1"_s, {{u"progressTokenBalance"_s, 250}});
    link(kUid);
    ASSERT_TRUE(waitFor([&] { return account().mirror() && account().mirror()->tokenBalance == 250; }));
    SoftBlockConfig config = blocker().softConfig();
    config.costPerOpen = 100;
    config.blockedBundleIds = {kTelegram};
    blocker().setSoftConfig(config);
    blocker().activateSoft();
    const auto neverAboveTheServer
        = [&](const char *when) { EXPECT_LE(blocker().effectiveBalance(), backend.balance(kUid)) << when; };

    ASSERT_TRUE(blocker().softUnlock(kTelegram));
    EXPECT_EQ(blocker().effectiveBalance(), 150);
    drain();
    ASSERT_TRUE(outbox().ops().isEmpty());
    ASSERT_EQ(backend.balance(kUid), 150);
    neverAboveTheServer("right after the settlement");
    // No poll interval has passed: only a read asked for at once brings the new figure.
    EXPECT_TRUE(waitFor([&] { return account().mirror()->tokenBalance == 150; }))
        << "the mirror was not read at once after the settlement";
    neverAboveTheServer("once the mirror has read");

    // A read made before the settlement that answers only now: the document as it was before the spend.
    const QJsonObject before {
        {u"name"_s, u"projects/demo-tamso/databases/(default)/documents/users/u1"_s},
        {u"fields"_s, QJsonObject {{u"progressTokenBalance"_s, QJsonObject {{u"integerValue"_s, u"250"_s}}}}},
        {u"createTime"_s, u"2000-01-01T00:00:00Z"_s},
        {u"updateTime"_s, u"2000-01-01T00:00:00Z"_s},
    };
    backend.scriptOnce(u"get:users/u1"_s, Answer::json(200, before));
    const int reads = backend.requestCount(u"get"_s);
    pass(std::chrono::seconds(6));
    ASSERT_GT(backend.requestCount(u"get"_s), reads);
    settle();
    neverAboveTheServer("after the late read");

    // The next unlock costs 200: more than the server holds, so it is refused here.
    EXPECT_FALSE(blocker().softUnlock(kTelegram));
    EXPECT_EQ(backend.balance(kUid), 150);
}

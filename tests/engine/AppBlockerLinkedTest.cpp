#include "AppIds.h"
#include "BlockerTestSupport.h"

#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacTokenSyncQueue.h"

using namespace std::chrono_literals;

namespace {

const QString kUid = QStringLiteral("phone-user");
const QString kCategory = QStringLiteral("hardBlock");

using Kind = MacTokenSyncQueue::Op::Kind;

} // namespace

// While a phone account is linked the account's balance counts, and the blocker's spends and the
// events of sessions started while linked go to the outbox instead of the local balance.
class AppBlockerLinkedTest : public BlockerTest
{
protected:
    void link(std::optional<qint64> mirroredBalance)
    {
        MacAccountManager::shared()->setLinkedUidForTesting(kUid);
        if (mirroredBalance)
            MacAccountManager::shared()->setMirrorForTesting(
                MacAccountManager::MirroredAccount {.tokenBalance = *mirroredBalance});
    }

    static MacTokenSyncQueue::Op op(Kind kind, const QString &id, qint64 amount,
                                    const std::optional<QString> &uid = kUid)
    {
        MacTokenSyncQueue::Op op;
        op.kind = kind;
        op.id = id;
        op.amount = amount;
        op.uid = uid;
        op.createdAt = Clock::current().now();
        return op;
    }

    QList<MacTokenSyncQueue::Op> queued() const { return MacTokenSyncQueue::shared()->ops(); }

    QString sessionId() { return JsonCoding::encodeUuid(blocker().hardSession()->id); }
};

TEST_F(AppBlockerLinkedTest, TheBalanceIsTheMirrorLessWhatTheOutboxStillOwes)
{
    struct Case
    {
        const char *name;
        bool linked;
        std::optional<qint64> mirror;
        QList<MacTokenSyncQueue::Op> queued;
        qint64 effective;
        bool syncing;
    };
    const QString other = QStringLiteral("other-user");
    const Case cases[] = {
        {"unlinked: the local balance", false, std::nullopt, {}, 700, false},
        {"linked before the mirror came", true, std::nullopt, {}, 0, true},
        {"spends and stakes of this account count, claims and others' spends do not",
         true,
         1'000,
         {op(Kind::spend, QStringLiteral("a"), 200), op(Kind::hardStart, QStringLiteral("b"), 500),
          op(Kind::hardClaim, QStringLiteral("b"), 0), op(Kind::spend, QStringLiteral("c"), 100, other)},
         300,
         false},
        {"never below zero", true, 100, {op(Kind::spend, QStringLiteral("a"), 300)}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        blocker().setTokenBalance(700);
        if (c.linked)
            link(c.mirror);
        for (const MacTokenSyncQueue::Op &queuedOp : c.queued)
            MacTokenSyncQueue::shared()->enqueue(queuedOp);
        EXPECT_EQ(blocker().effectiveBalance(), c.effective);
        EXPECT_EQ(blocker().isBalanceSyncing(), c.syncing);
    }
}

TEST_F(AppBlockerLinkedTest, ASpendWhileLinkedGoesToTheOutbox)
{
    link(1'000);
    blocker().setTokenBalance(50);
    blocker().activateSoft();
    blocker().activateSoft();
    ASSERT_TRUE(blocker().softUnlock(QStringLiteral("web:reddit.com")));
    ASSERT_TRUE(blocker().softUnlock(kTelegram));

    EXPECT_EQ(blocker().tokenBalance(), 50);
    EXPECT_EQ(blocker().effectiveBalance(), 1'000 - 600);
    ASSERT_EQ(queued().size(), 2);
    EXPECT_EQ(queued()[1].kind, Kind::spend);
    EXPECT_EQ(queued()[1].amount, 400);
    EXPECT_EQ(queued()[1].description, QStringLiteral("soft unlock"));
    EXPECT_EQ(queued()[1].uid, kUid);
    EXPECT_TRUE(JsonCoding::decodeUuid(queued()[1].id).has_value());
    EXPECT_NE(queued()[0].id, queued()[1].id);
    EXPECT_EQ(ledger().last(),
              (LedgerLine {-400, QStringLiteral("Unlocked: ru.keepcoder.Telegram"), QStringLiteral("purchase"),
                           TxType::spent}));

    // Before the mirror arrives nothing can be afforded.
    MacAccountManager::shared()->setMirrorForTesting(std::nullopt);
    EXPECT_FALSE(blocker().softUnlock(kTelegram));
}

TEST_F(AppBlockerLinkedTest, ASessionStartedWhileLinkedIsSettledThroughTheOutbox)
{
    link(1'000);
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 500, 120));
    const HardBlockSession session = *blocker().hardSession();
    EXPECT_TRUE(session.settlesViaServer);
    EXPECT_EQ(session.uid, kUid);
    EXPECT_EQ(session.gracePeriodEnd, session.startDate.addSecs(50));
    EXPECT_EQ(blocker().tokenBalance(), 0);
    EXPECT_EQ(blocker().effectiveBalance(), 500);
    ASSERT_EQ(queued().size(), 1);
    EXPECT_EQ(queued()[0].kind, Kind::hardStart);
    EXPECT_EQ(queued()[0].id, sessionId());
    EXPECT_EQ(queued()[0].amount, 500);
    EXPECT_EQ(queued()[0].durationMin, 120);
    EXPECT_EQ(ledger().last(), (LedgerLine {-500, QStringLiteral("Hard Block commitment"), kCategory, TxType::spent}));

    advance(50s);
    EXPECT_FALSE(blocker().cancelHardWithinGrace()) << "the server's grace is 50 seconds";

    // Settled as it started, even after unlinking.
    MacAccountManager::shared()->setLinkedUidForTesting(std::nullopt);
    advance(120min);
    EXPECT_EQ(blocker().tokenBalance(), 0);
    ASSERT_EQ(queued().size(), 2);
    EXPECT_EQ(queued()[1].kind, Kind::hardClaim);
    EXPECT_EQ(queued()[1].amount, 0);
    EXPECT_EQ(queued()[1].uid, kUid);
    EXPECT_EQ(ledger().last(), (LedgerLine {500, QStringLiteral("Hard Block refund"), kCategory, TxType::refund}));
    runPosted();
    ASSERT_TRUE(summaries().hardSummary().has_value());
    EXPECT_EQ(summaries().hardSummary()->bonusPercent, 0);
    EXPECT_EQ(summaries().hardSummary()->earned, 500);
}

TEST_F(AppBlockerLinkedTest, CancelAndSurrenderOfALinkedSessionAreQueued)
{
    link(1'000);
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 300, 60));
    QString id = sessionId();
    advance(49s);
    blocker().activateAwareness();
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(queued().last(), op(Kind::hardCancel, id, 300));
    EXPECT_EQ(ledger().last(), (LedgerLine {300, QStringLiteral("Hard Block refund"), kCategory, TxType::refund}));

    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 300, 60));
    id = sessionId();
    advance(10min);
    blocker().surrenderHard();
    EXPECT_EQ(queued().last(), op(Kind::hardSurrender, id, 0));
    EXPECT_EQ(blocker().tokenBalance(), 0);
}

TEST_F(AppBlockerLinkedTest, ASessionStartedUnlinkedIsPaidLocallyAfterLinking)
{
    blocker().setTokenBalance(500);
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 500, 120));
    link(0);
    advance(120min);
    EXPECT_EQ(blocker().tokenBalance(), 675);
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(AppBlockerLinkedTest, TheServersRefusalsAreUndoneOrExplained)
{
    link(1'000);
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 400, 60));
    const QString id = sessionId();

    // A refusal of another session changes nothing.
    blocker().serverRejectedHardStart(JsonCoding::encodeUuid(QUuid::createUuid()), QStringLiteral("invalid_stake"));
    EXPECT_TRUE(blocker().hardSession().has_value());

    blocker().serverRejectedHardStart(id.toLower(), QStringLiteral("insufficient_balance"));
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
    EXPECT_EQ(ledger().last(), (LedgerLine {400, QStringLiteral("Hard Block refund"), kCategory, TxType::refund}));
    EXPECT_TRUE(logged(QStringLiteral("TamsoMac: hard session ") + id.toLower()
                       + QStringLiteral(" rejected by server: insufficient_balance")));
    EXPECT_FALSE(platform().agents.isInstalled(kWatchdogLabel));
    runPosted();
    EXPECT_FALSE(summaries().surrenderSummary().has_value());

    blocker().serverRejectedSpend(400, QStringLiteral("invalid_amount"));
    blocker().serverRejectedSpend(400, QStringLiteral("insufficient_balance"));
    EXPECT_TRUE(logged(QStringLiteral("TamsoMac: spend of 400 rejected by server: invalid_amount")));

    blocker().serverRejectedCancel(300);
    EXPECT_TRUE(
        logged(QStringLiteral("TamsoMac: hard cancel arrived past the server grace window \u2014 stake of 300 lost")));
    EXPECT_EQ(ledger().last(), (LedgerLine {-300, QStringLiteral("Hard Block lost"), kCategory, TxType::spent}));

    runPosted();
    const QList<FakeNotifications::Posted> posted = notifications();
    ASSERT_EQ(posted.size(), 3);
    for (const FakeNotifications::Posted &notification : posted)
        EXPECT_EQ(notification.title, QStringLiteral("Tamso"));
    EXPECT_EQ(posted[1].body,
              QStringLiteral("Couldn't charge 400 tokens for that unlock \u2014 your balance was too low."));
    EXPECT_EQ(posted[2].body,
              QStringLiteral("The cancel didn't reach the server within the grace window \u2014 your stake was lost."));
}

TEST_F(AppBlockerLinkedTest, AnInstantReleaseThatCannotReachTheServerLeavesTheSession)
{
    link(1'000);
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 300, 60));
    const std::optional<HardBlockSession> session = blocker().hardSession();
    std::optional<AppBlocker::InstantReleaseResult> result;
    blocker().instantReleaseHard(nullptr, [&](const AppBlocker::InstantReleaseResult &r) { result = r; });
    runPosted();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->kind, AppBlocker::InstantReleaseResult::Kind::networkError);
    EXPECT_EQ(blocker().hardSession(), session);
    EXPECT_EQ(ledger().size(), 1);
    EXPECT_FALSE(defaults().contains(AppBlocker::instantReleaseLastUsedKey));
}

#include "AppIds.h"
#include "BlockerTestSupport.h"

using namespace std::chrono_literals;

namespace {

const QString kExampleEditor = QStringLiteral("org.example.Editor");
const QString kCategory = QStringLiteral("hardBlock");

} // namespace

class AppBlockerHardTest : public BlockerTest
{
protected:
    bool start(qint64 stake, qint64 minutes)
    {
        return blocker().activateHard({kTelegram}, {{kTelegram, QStringLiteral("Telegram")}}, stake, minutes);
    }

    // What a refused or ignored call must leave as it was.
    struct Snapshot
    {
        FocusMode mode;
        std::optional<HardBlockSession> session;
        qint64 balance;
        qsizetype ledgerSize;
        bool operator==(const Snapshot &other) const = default;
    };
    Snapshot snapshot()
    {
        return {blocker().currentMode(), blocker().hardSession(), blocker().tokenBalance(), ledger().size()};
    }

    AppBlocker::InstantReleaseResult release()
    {
        std::optional<AppBlocker::InstantReleaseResult> result;
        blocker().instantReleaseHard(nullptr, [&](const AppBlocker::InstantReleaseResult &r) { result = r; });
        runPosted();
        EXPECT_TRUE(result.has_value());
        return result.value_or(AppBlocker::InstantReleaseResult::failed(QStringLiteral("no answer")));
    }
};

TEST_F(AppBlockerHardTest, StartTakesTheStakeLocksTheAppsAndLeavesItsTraces)
{
    const RunningApplication telegram = runApp(kTelegram);
    runApp(kExampleEditor);
    blocker().setTokenBalance(1'000);
    const QDateTime startedAt = now();

    ASSERT_TRUE(start(300, 90));

    EXPECT_EQ(blocker().currentMode(), FocusMode::hard);
    EXPECT_EQ(blocker().tokenBalance(), 700);
    EXPECT_EQ(ledger(), QList<LedgerLine>({{-300, QStringLiteral("Hard Block commitment"), kCategory, TxType::spent}}));
    ASSERT_TRUE(blocker().hardSession().has_value());
    const HardBlockSession session = *blocker().hardSession();
    EXPECT_EQ(session.blockedBundleIds, QSet<QString> {kTelegram});
    EXPECT_EQ(session.stakedTokens, 300);
    EXPECT_EQ(session.startDate, startedAt);
    EXPECT_EQ(session.endDate, startedAt.addSecs(90 * 60));
    EXPECT_EQ(session.gracePeriodEnd, startedAt.addSecs(60));
    EXPECT_FALSE(session.settlesViaServer);
    EXPECT_FALSE(session.uid.has_value());

    EXPECT_EQ(platform().workspace.hidden(), QList<RunningApplication> {telegram});
    EXPECT_EQ(platform().agents.installCalls(), QStringList {kWatchdogLabel});
    EXPECT_EQ(statusEndsAt(), JsonCoding::encodeDate(session.endDate));
    EXPECT_EQ(HardBlockSession::decode(*defaults().data(AppBlocker::hardKey)), session);
    EXPECT_EQ(defaults().string(AppBlocker::modeKey), QStringLiteral("Hard"));
}

TEST_F(AppBlockerHardTest, RefusedStartsChangeNothing)
{
    struct Case
    {
        const char *name;
        qint64 stake;
        qint64 minutes;
        bool sessionRunning;
    };
    const Case cases[] = {
        {"the stake above the balance", 1'001, 60, false}, {"a negative stake", -100, 60, false},
        {"a length of 0 minutes", 100, 0, false},          {"a negative length", 100, -30, false},
        {"a session already running", 100, 60, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        blocker().setTokenBalance(1'000);
        if (c.sessionRunning) {
            ASSERT_TRUE(start(100, 120));
        }
        const Snapshot before = snapshot();
        const qsizetype installs = platform().agents.installCalls().size();

        EXPECT_FALSE(start(c.stake, c.minutes));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(platform().agents.installCalls().size(), installs);
    }
}

TEST_F(AppBlockerHardTest, AStakeOfZeroStartsAndBooksNothing)
{
    ASSERT_TRUE(start(0, 1));
    EXPECT_EQ(blocker().currentMode(), FocusMode::hard);
    advance(1min);
    runPosted();
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_TRUE(ledger().isEmpty());
    ASSERT_TRUE(summaries().hardSummary().has_value());
    EXPECT_EQ(summaries().hardSummary()->earned, 0);
}

TEST_F(AppBlockerHardTest, CompletionPaysTheStakeWithTheBonusOfThePlannedLength)
{
    struct Case
    {
        const char *name;
        qint64 stake;
        qint64 minutes;
        qint64 percent;
        qint64 payout;
    };
    const Case cases[] = {
        {"59 minutes earn 10 %", 500, 59, 10, 550},         {"60 minutes earn 20 %", 500, 60, 20, 600},
        {"119 minutes still earn 20 %", 500, 119, 20, 600}, {"120 minutes earn 35 %", 500, 120, 35, 675},
        {"239 minutes still earn 35 %", 500, 239, 35, 675}, {"240 minutes earn 50 %", 500, 240, 50, 750},
        {"479 minutes still earn 50 %", 500, 479, 50, 750}, {"480 minutes earn 70 %", 500, 480, 70, 850},
        {"a bonus of 66.6 is 66", 333, 60, 20, 399},        {"a bonus of 0.5 is 0", 5, 1, 10, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        blocker().setTokenBalance(c.stake);
        ASSERT_TRUE(start(c.stake, c.minutes));
        EXPECT_EQ(blocker().tokenBalance(), 0);

        advance(std::chrono::minutes(c.minutes) - 1ms);
        EXPECT_TRUE(blocker().hardSession().has_value());
        advance(1ms);
        EXPECT_FALSE(blocker().hardSession().has_value());
        EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
        EXPECT_EQ(blocker().tokenBalance(), c.payout);
        EXPECT_EQ(ledger().last(),
                  (LedgerLine {c.payout, QStringLiteral("Hard Block reward"), kCategory, TxType::earned}));

        runPosted();
        ASSERT_TRUE(summaries().hardSummary().has_value());
        const HardCompleteSummary summary = *summaries().hardSummary();
        EXPECT_EQ(summary.stake, c.stake);
        EXPECT_EQ(summary.earned, c.payout);
        EXPECT_EQ(summary.bonusPercent, c.percent);
        EXPECT_EQ(summary.duration, double(c.minutes * 60));
    }
    // Every end removed the status file and the watchdog.
    EXPECT_FALSE(QFile::exists(statusFilePath()));
    EXPECT_FALSE(platform().agents.isInstalled(kWatchdogLabel));
    EXPECT_FALSE(defaults().contains(AppBlocker::hardKey));
}

TEST_F(AppBlockerHardTest, CancelRefundsUntilTheGracePeriodEnds)
{
    blocker().setTokenBalance(500);
    ASSERT_TRUE(start(500, 60));
    advance(59s);
    EXPECT_TRUE(blocker().cancelHardWithinGrace()) << "at 59 seconds";
    EXPECT_EQ(blocker().tokenBalance(), 500);
    EXPECT_EQ(ledger().last(), (LedgerLine {500, QStringLiteral("Hard Block refund"), kCategory, TxType::refund}));
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_FALSE(QFile::exists(statusFilePath()));
    EXPECT_FALSE(platform().agents.isInstalled(kWatchdogLabel));

    // No summary, and the end timer is gone with the session.
    advance(2h);
    runPosted();
    EXPECT_FALSE(summaries().hardSummary().has_value());
    EXPECT_FALSE(summaries().surrenderSummary().has_value());
    EXPECT_EQ(blocker().tokenBalance(), 500);

    ASSERT_TRUE(start(500, 60));
    advance(60s);
    const Snapshot committed = snapshot();
    EXPECT_FALSE(blocker().cancelHardWithinGrace()) << "at 60 seconds";
    EXPECT_EQ(snapshot(), committed);
}

TEST_F(AppBlockerHardTest, SurrenderLosesTheStakeWithoutAnotherLine)
{
    blocker().setTokenBalance(800);
    ASSERT_TRUE(start(300, 60));
    advance(10min);
    blocker().surrenderHard();

    EXPECT_EQ(blocker().tokenBalance(), 500);
    EXPECT_EQ(ledger().size(), 1);
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
    EXPECT_FALSE(QFile::exists(statusFilePath()));
    EXPECT_EQ(platform().agents.removeCalls(), QStringList {kWatchdogLabel});
    runPosted();
    ASSERT_TRUE(summaries().surrenderSummary().has_value());
    EXPECT_EQ(summaries().surrenderSummary()->stakedLost, 300);
    EXPECT_EQ(summaries().surrenderSummary()->heldFor, 600.0);
    EXPECT_EQ(summaries().surrenderSummary()->totalDuration, 3600.0);

    blocker().surrenderHard();
    runPosted();
    EXPECT_EQ(platform().agents.removeCalls().size(), 1) << "nothing to surrender";
}

TEST_F(AppBlockerHardTest, ASessionThatEndsDuringSleepCompletesOnWaking)
{
    blocker().setTokenBalance(100);
    ASSERT_TRUE(start(100, 60));
    clock().sleep(2h);
    scheduler().runPending();
    EXPECT_TRUE(blocker().hardSession().has_value()) << "timers stand still while asleep";

    platform().workspace.wake();
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().tokenBalance(), 120);
    runPosted();
    EXPECT_TRUE(summaries().hardSummary().has_value());
}

TEST_F(AppBlockerHardTest, WakingBeforeTheEndMovesTheEndTimerToTheWallClock)
{
    blocker().setTokenBalance(100);
    ASSERT_TRUE(start(100, 60));
    clock().sleep(45min);
    platform().workspace.wake();
    EXPECT_TRUE(blocker().hardSession().has_value());

    advance(15min - 1ms);
    EXPECT_TRUE(blocker().hardSession().has_value());
    advance(1ms);
    EXPECT_FALSE(blocker().hardSession().has_value());
}

TEST_F(AppBlockerHardTest, ASessionIsRestoredRunningCompletedOrDroppedAtStart)
{
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(start(500, 120));
    const HardBlockSession stored = *blocker().hardSession();

    // Restarted 10 minutes before the end: it runs on and completes at its end.
    restart();
    clock().setNow(stored.endDate.addSecs(-600));
    EXPECT_EQ(blocker().hardSession(), stored);
    EXPECT_EQ(blocker().currentMode(), FocusMode::hard);
    advance(600s - 1ms);
    EXPECT_TRUE(blocker().hardSession().has_value());
    advance(1ms);
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().tokenBalance(), 500 + 675);

    // Restarted after the end: completed right after creation, with its summary.
    restart();
    clock().setNow(stored.startDate);
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(start(500, 120));
    restart();
    clock().setNow(stored.endDate.addSecs(3 * 3600));
    EXPECT_TRUE(blocker().hardSession().has_value());
    runPosted();
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().tokenBalance(), 500 + 675);
    runPosted();
    EXPECT_TRUE(summaries().hardSummary().has_value());
}

TEST_F(AppBlockerHardTest, ARestoredRunningSessionIsGuardedAgain)
{
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(start(500, 120));
    const HardBlockSession stored = *blocker().hardSession();
    FakeAgents &agents = platform().agents;

    // A reboot: the watchdog and its status file are gone, only the stored session is left.
    restart();
    agents.stopAndRemove(kWatchdogLabel);
    QFile::remove(statusFilePath());
    clock().advance(10min);
    blocker();
    EXPECT_EQ(statusEndsAt(), JsonCoding::encodeDate(stored.endDate));
    EXPECT_TRUE(agents.isInstalled(kWatchdogLabel));
    const qsizetype installs = agents.installCalls().size();

    // A start while its watchdog runs leaves that one alone; one whose watchdog was killed with it
    // gets it back.
    restart();
    blocker();
    EXPECT_EQ(agents.installCalls().size(), installs);
    restart();
    agents.kill(kWatchdogLabel);
    blocker();
    EXPECT_EQ(agents.installCalls().size(), installs + 1);

    // A session that ended meanwhile is completed, not guarded.
    restart();
    clock().setNow(stored.endDate.addSecs(60));
    blocker();
    runPosted();
    EXPECT_FALSE(agents.isInstalled(kWatchdogLabel));
    EXPECT_FALSE(statusEndsAt().has_value());
}

TEST_F(AppBlockerHardTest, ASessionThatStartsAheadIsNotRestoredAndTheModeStays)
{
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(start(500, 120));
    const QDateTime startedAt = blocker().hardSession()->startDate;
    restart();

    clock().setNow(startedAt.addSecs(-3600));
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().currentMode(), FocusMode::hard);
    blocker().activateAwareness();
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
}

TEST_F(AppBlockerHardTest, InstantReleaseChargesOneMoreStakeOnceAWeek)
{
    blocker().setTokenBalance(700);
    ASSERT_TRUE(start(300, 120));
    advance(20min);
    const double firstRelease = Clock::current().nowSeconds();

    EXPECT_EQ(release(), AppBlocker::InstantReleaseResult {AppBlocker::InstantReleaseResult::Kind::success});
    EXPECT_EQ(blocker().tokenBalance(), 100);
    EXPECT_EQ(ledger().last(), (LedgerLine {-300, QStringLiteral("Instant release fee"), kCategory, TxType::spent}));
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
    ASSERT_TRUE(summaries().surrenderSummary().has_value());
    EXPECT_EQ(summaries().surrenderSummary()->stakedLost, 600);
    EXPECT_EQ(summaries().surrenderSummary()->heldFor, 1200.0);
    EXPECT_EQ(defaults().doubleValue(AppBlocker::instantReleaseLastUsedKey), firstRelease);

    // Within the week: refused, the session runs on.
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(start(300, 120));
    advance(1h);
    const Snapshot before = snapshot();
    EXPECT_EQ(release(), AppBlocker::InstantReleaseResult::cooldown(firstRelease + 604'800, QStringLiteral("weekly")));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AppBlockerHardTest, InstantReleaseIsRefusedWithoutTheFeeOrASession)
{
    EXPECT_EQ(release().kind, AppBlocker::InstantReleaseResult::Kind::noActiveSession);

    blocker().setTokenBalance(500);
    ASSERT_TRUE(start(300, 120));
    const Snapshot before = snapshot();
    EXPECT_EQ(blocker().tokenBalance(), 200);
    EXPECT_EQ(release().kind, AppBlocker::InstantReleaseResult::Kind::insufficientBalance);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(defaults().contains(AppBlocker::instantReleaseLastUsedKey));
}

TEST_F(AppBlockerHardTest, InstantReleaseOfferedAgainAfterAWeek)
{
    defaults().set(AppBlocker::instantReleaseLastUsedKey, Clock::current().nowSeconds() - 604'800);
    blocker().setTokenBalance(600);
    ASSERT_TRUE(start(300, 120));
    EXPECT_EQ(release().kind, AppBlocker::InstantReleaseResult::Kind::success);
}

TEST_F(AppBlockerHardTest, AStoredTimeOfReleaseNoClockCanShowHoldsNothingBack)
{
    for (const QVariant &stored : {QVariant(1e300), QVariant(-5.0), QVariant(QStringLiteral("soon"))}) {
        SCOPED_TRACE(stored.toString().toStdString());
        restart();
        defaults().set(AppBlocker::instantReleaseLastUsedKey, stored);
        blocker().setTokenBalance(600);
        ASSERT_TRUE(start(300, 120));
        const qsizetype before = logLines().size();
        EXPECT_EQ(release().kind, AppBlocker::InstantReleaseResult::Kind::success);
        const QStringList refused
            = logLines().mid(before).filter(QStringLiteral("Refused stored TamsoMac_InstantReleaseLastUsedAt ("));
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused.first().endsWith(QStringLiteral("; kept 0 (never used)"))) << refused.first().toStdString();
    }
}

TEST_F(AppBlockerHardTest, AwarenessInHardModeFollowsTheSessionsPhase)
{
    struct Case
    {
        const char *name;
        std::chrono::milliseconds after;
        bool sleepThere;
        FocusMode mode;
        bool sessionStays;
        qint64 balance;
    };
    // Stake 100 of 1,000 on 60 minutes.
    const Case cases[] = {
        {"within the grace period it cancels with a refund", 30s, false, FocusMode::awareness, false, 1'000},
        {"after the grace period nothing happens", 10min, false, FocusMode::hard, true, 900},
        {"after the end it leaves the unsettled session for its completion", 61min, true, FocusMode::awareness, true,
         900},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        blocker().setTokenBalance(1'000);
        ASSERT_TRUE(start(100, 60));
        if (c.sleepThere)
            clock().sleep(c.after);
        else
            advance(c.after);

        blocker().activateAwareness();
        EXPECT_EQ(blocker().currentMode(), c.mode);
        EXPECT_EQ(blocker().hardSession().has_value(), c.sessionStays);
        EXPECT_EQ(blocker().tokenBalance(), c.balance);
    }
    // The unsettled session of the last row completes on waking.
    platform().workspace.wake();
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().tokenBalance(), 900 + 120);

    // Without a session hard mode simply ends.
    defaults().set(AppBlocker::modeKey, QStringLiteral("Hard"));
    restart();
    EXPECT_EQ(blocker().currentMode(), FocusMode::hard);
    blocker().activateAwareness();
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
    EXPECT_EQ(defaults().string(AppBlocker::modeKey), QStringLiteral("Awareness"));
}

TEST_F(AppBlockerHardTest, StartingDuringASoftSessionShowsItsSummaryFirst)
{
    blocker().setTokenBalance(1'000);
    blocker().activateSoft();
    ASSERT_TRUE(start(100, 60));
    EXPECT_FALSE(defaults().contains(AppBlocker::softStartKey));
    runPosted();
    EXPECT_TRUE(summaries().softSummary().has_value());
    EXPECT_EQ(blocker().currentMode(), FocusMode::hard);
}

TEST_F(AppBlockerHardTest, ASessionLongerThanATimerCanHoldEndsAtItsEnd)
{
    constexpr qint64 kFortyDays = 40 * 24 * 60;
    blocker().setTokenBalance(100);
    ASSERT_TRUE(start(100, kFortyDays));
    advance(std::chrono::minutes(kFortyDays) - 1s);
    EXPECT_TRUE(blocker().hardSession().has_value());
    advance(1s);
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().tokenBalance(), 170);
}

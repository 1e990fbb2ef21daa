#include "AppIds.h"
#include "BlockerTestSupport.h"

#include <QTimeZone>

using namespace std::chrono_literals;

namespace {

const QString kUnnamed = QStringLiteral("org.example.Unnamed");

} // namespace

class AppBlockerSoftTest : public BlockerTest
{
protected:
    // Soft mode with one named blocked app and a balance to spend.
    void startSoft(qint64 balance, qint64 costPerOpen = 200)
    {
        SoftBlockConfig config = blocker().softConfig();
        config.costPerOpen = costPerOpen;
        config.blockedBundleIds = {kTelegram};
        config.blockedAppNames = {{kTelegram, QStringLiteral("Telegram")}};
        blocker().setSoftConfig(config);
        blocker().setTokenBalance(balance);
        blocker().activateSoft();
    }

    static QDateTime localTime(int day, int hour, int minute)
    {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone::systemTimeZone());
    }
};

TEST_F(AppBlockerSoftTest, PricesDoubleAndEveryUnlockIsBookedUnderItsName)
{
    startSoft(10'000);

    EXPECT_TRUE(blocker().softUnlock(kTelegram));
    EXPECT_TRUE(blocker().softUnlock(QStringLiteral("web:reddit.com")));
    EXPECT_TRUE(blocker().softUnlock(kUnnamed));

    const QList<LedgerLine> expected {
        {-200, QStringLiteral("Unlocked: Telegram"), QStringLiteral("purchase"), TxType::spent},
        {-400, QStringLiteral("Unlocked: reddit.com"), QStringLiteral("purchase"), TxType::spent},
        {-800, QStringLiteral("Unlocked: org.example.Unnamed"), QStringLiteral("purchase"), TxType::spent},
    };
    EXPECT_EQ(ledger(), expected);
    EXPECT_EQ(blocker().tokenBalance(), 10'000 - 1'400);
    EXPECT_EQ(blocker().softConfig().openCount, 3);
    EXPECT_EQ(blocker().softConfig().nextOpenCost(), 1'600);

    const SoftUnlockEntry site = blocker().softUnlocks().value(QStringLiteral("web:reddit.com"));
    EXPECT_EQ(site.tokensCost, 400);
    EXPECT_EQ(site.expiresAt, now().addSecs(15 * 60));
    EXPECT_EQ(blocker().softUnlocks().size(), 3);

    // The count and the balance are stored at once.
    EXPECT_EQ(defaults().integer(AppBlocker::balanceKey), 8'600);
    EXPECT_EQ(SoftBlockConfig::decode(*defaults().data(AppBlocker::softKey))->openCount, 3);
}

TEST_F(AppBlockerSoftTest, ABalanceEqualToThePriceBuysTheUnlockAndNothingMore)
{
    startSoft(200);
    EXPECT_TRUE(blocker().softUnlock(kTelegram));
    EXPECT_EQ(blocker().tokenBalance(), 0);
    EXPECT_EQ(blocker().effectiveBalance(), 0);

    EXPECT_FALSE(blocker().softUnlock(kUnnamed));
    EXPECT_EQ(ledger().size(), 1);
    EXPECT_EQ(blocker().softConfig().openCount, 1);
}

TEST_F(AppBlockerSoftTest, RefusedUnlocksChangeNothing)
{
    struct Case
    {
        const char *name;
        qint64 balance;
        qint64 costPerOpen;
        bool inSoftMode;
    };
    const Case cases[] = {
        {"balance below the price", 199, 200, true},
        {"outside soft mode", 10'000, 200, false},
        {"a negative price", 10'000, -5, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startSoft(c.balance, c.costPerOpen);
        if (!c.inSoftMode)
            blocker().activateAwareness();
        runPosted();
        const SoftBlockConfig configBefore = blocker().softConfig();
        const QByteArray storedBefore = *defaults().data(AppBlocker::softKey);
        const qsizetype ledgerBefore = ledger().size();

        EXPECT_FALSE(blocker().softUnlock(kTelegram));
        EXPECT_EQ(blocker().tokenBalance(), c.balance);
        EXPECT_EQ(blocker().softConfig(), configBefore);
        EXPECT_EQ(*defaults().data(AppBlocker::softKey), storedBefore);
        EXPECT_EQ(ledger().size(), ledgerBefore);
        EXPECT_TRUE(blocker().softUnlocks().isEmpty());
        runPosted();
        EXPECT_TRUE(notifications().isEmpty());
    }
}

TEST_F(AppBlockerSoftTest, TheFirstUnlockAfterMidnightCostsTheBasePriceAgain)
{
    clock().setNow(localTime(10, 23, 50));
    startSoft(400);
    EXPECT_TRUE(blocker().softUnlock(kTelegram));
    EXPECT_EQ(blocker().softConfig().todayDate, QStringLiteral("2026-03-10"));
    EXPECT_EQ(blocker().tokenBalance(), 200);

    // Yesterday's count would ask 400; the new day starts from the base, and 200 is enough.
    advance(20min);
    EXPECT_TRUE(blocker().softUnlock(kUnnamed));
    EXPECT_EQ(blocker().tokenBalance(), 0);
    EXPECT_EQ(blocker().softConfig().openCount, 1);
    EXPECT_EQ(blocker().softConfig().todayDate, QStringLiteral("2026-03-11"));
    EXPECT_EQ(ledger().last().amount, -200);
}

TEST_F(AppBlockerSoftTest, AnExpiredAppUnlockHidesTheAppAndSaysSo)
{
    const RunningApplication telegram = runApp(kTelegram, QStringLiteral("Telegram"));
    runApp(QStringLiteral("org.example.Editor"));
    platform().workspace.setFrontmost(telegram);
    startSoft(1'000);
    ASSERT_TRUE(blocker().softUnlock(kTelegram));

    advance(15min - 1ms);
    EXPECT_TRUE(blocker().softUnlocks().contains(kTelegram));
    EXPECT_TRUE(platform().workspace.hidden().isEmpty());

    // Leaving soft mode withdraws nothing: the unlock still runs out and still says so.
    blocker().activateAwareness();
    advance(1ms);
    runPosted();
    EXPECT_FALSE(blocker().softUnlocks().contains(kTelegram));
    EXPECT_EQ(platform().workspace.hidden(), QList<RunningApplication> {telegram});
    const QList<FakeNotifications::Posted> expected {
        {QStringLiteral("Tamso"), QStringLiteral("Unlock expired. Back to focus.")}};
    EXPECT_EQ(notifications(), expected);
}

TEST_F(AppBlockerSoftTest, AnExpiredSiteUnlockHidesNothingButStillSaysSo)
{
    runApp(kTelegram);
    startSoft(1'000);
    ASSERT_TRUE(blocker().softUnlock(QStringLiteral("web:reddit.com")));
    advance(15min);
    runPosted();
    EXPECT_TRUE(blocker().softUnlocks().isEmpty());
    EXPECT_TRUE(platform().workspace.hidden().isEmpty());
    EXPECT_EQ(notifications().size(), 1);
}

TEST_F(AppBlockerSoftTest, ABoughtAgainUnlockRunsItsOwnFullWindow)
{
    const RunningApplication telegram = runApp(kTelegram);
    startSoft(1'000);
    ASSERT_TRUE(blocker().softUnlock(kTelegram));
    advance(10min);
    ASSERT_TRUE(blocker().softUnlock(kTelegram));

    // The first purchase's end no longer applies.
    advance(5min);
    runPosted();
    EXPECT_TRUE(blocker().softUnlocks().contains(kTelegram));
    EXPECT_TRUE(platform().workspace.hidden().isEmpty());
    EXPECT_TRUE(notifications().isEmpty());

    advance(10min);
    runPosted();
    EXPECT_FALSE(blocker().softUnlocks().contains(kTelegram));
    EXPECT_EQ(platform().workspace.hidden(), QList<RunningApplication> {telegram});
}

TEST_F(AppBlockerSoftTest, TheSummarySpeaksOfTheDaysUnlocksAndTheSessionsLength)
{
    struct Case
    {
        const char *name;
        qint64 costPerOpen;
        int unlocks;
        bool dayChangesBeforeTheEnd;
        SoftSessionSummary expected;
    };
    const Case cases[] = {
        {"three unlocks at 200",
         200,
         3,
         false,
         {.opensToday = 3, .tokensSpent = 1'400, .baseCost = 200, .nextCost = 200}},
        {"three unlocks at cost 0 count from 1",
         0,
         3,
         false,
         {.opensToday = 3, .tokensSpent = 7, .baseCost = 1, .nextCost = 1}},
        {"no unlock", 200, 0, false, {.opensToday = 0, .tokensSpent = 0, .baseCost = 200, .nextCost = 200}},
        {"yesterday's unlocks are not today's",
         200,
         2,
         true,
         {.opensToday = 0, .tokensSpent = 0, .baseCost = 200, .nextCost = 200}},
    };
    int day = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        day += 2;
        clock().setNow(localTime(day, 23, 0));
        startSoft(100'000, c.costPerOpen);
        for (int i = 0; i < c.unlocks; ++i)
            ASSERT_TRUE(blocker().softUnlock(kUnnamed + QString::number(i)));
        advance(c.dayChangesBeforeTheEnd ? 65min + 30s : 25min + 59s);

        blocker().activateAwareness();
        EXPECT_FALSE(summaries().softSummary().has_value()) << "published on a later turn";
        runPosted();
        ASSERT_TRUE(summaries().softSummary().has_value());
        SoftSessionSummary summary = *summaries().softSummary();
        SoftSessionSummary expected = c.expected;
        expected.id = summary.id;
        expected.sessionMinutes = c.dayChangesBeforeTheEnd ? 65 : 25;
        EXPECT_EQ(summary, expected);
        EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
        EXPECT_FALSE(defaults().contains(AppBlocker::softStartKey));
        summaries().setSoftSummary(std::nullopt);
    }
}

TEST_F(AppBlockerSoftTest, EnteringSoftModeAgainKeepsTheSessionAndHardModeIgnoresIt)
{
    startSoft(1'000);
    const QDateTime started = *defaults().date(AppBlocker::softStartKey);
    ASSERT_TRUE(blocker().softUnlock(kTelegram));
    advance(5min);

    // Saved settings while soft mode runs: same session, same count.
    blocker().activateSoft();
    EXPECT_EQ(*defaults().date(AppBlocker::softStartKey), started);
    EXPECT_EQ(blocker().softConfig().openCount, 1);

    blocker().activateAwareness();
    runPosted();
    ASSERT_TRUE(blocker().activateHard({kTelegram}, {}, 0, 30));
    blocker().activateSoft();
    EXPECT_EQ(blocker().currentMode(), FocusMode::hard);
    EXPECT_FALSE(defaults().contains(AppBlocker::softStartKey));
}

TEST_F(AppBlockerSoftTest, ANewSoftSessionStartsCountingFromZero)
{
    startSoft(10'000);
    ASSERT_TRUE(blocker().softUnlock(kTelegram));
    ASSERT_TRUE(blocker().softUnlock(kUnnamed));
    blocker().activateAwareness();
    blocker().activateSoft();
    EXPECT_EQ(blocker().softConfig().openCount, 0);
    EXPECT_TRUE(blocker().softUnlock(QStringLiteral("web:reddit.com")));
    EXPECT_EQ(ledger().last().amount, -200);
}

TEST_F(AppBlockerSoftTest, ASoftSessionSurvivesARestartWithItsStartAndCount)
{
    startSoft(10'000);
    ASSERT_TRUE(blocker().softUnlock(kTelegram));
    advance(40min);
    restart();

    EXPECT_EQ(blocker().currentMode(), FocusMode::soft);
    EXPECT_EQ(blocker().softConfig().openCount, 1);
    EXPECT_TRUE(blocker().softUnlocks().isEmpty()) << "unlocks live in memory only";
    blocker().activateAwareness();
    runPosted();
    ASSERT_TRUE(summaries().softSummary().has_value());
    EXPECT_EQ(summaries().softSummary()->sessionMinutes, 40);
    EXPECT_EQ(summaries().softSummary()->opensToday, 1);
}

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

#include "AppIds.h"
#include "CloudTestFixture.h"
#include "ManualClock.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Views/Dashboard/DailyClaim.h"
#include "platform/UserDefaults.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class DailyClaimTest : public CloudTest
{
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        if (!SocialSelection::shared()->bundleIds().contains(kTelegram))
            SocialSelection::shared()->toggleApp(kTelegram);
        // Not the first day of use unless a case says so.
        defaults()->set(MacWelcomeDialogManager::firstUseDateKey, clock().now().addDays(-5));
    }

    static UserDefaults *defaults() { return UserDefaults::standard(); }

    void writeUsage(int daysAgo, double socialSeconds)
    {
        const QString day = ScreenTimeTracker::dateString(daysAgo);
        UsageStore().save({{kTelegram, u"Telegram"_s, socialSeconds, day}}, day);
    }

    void makeFirstDay() { defaults()->set(MacWelcomeDialogManager::firstUseDateKey, clock().now()); }

    QStringList claimedDays() const
    {
        return UserDefaults::standard()->stringArray(DailyClaim::claimedDaysKey).value_or(QStringList());
    }
};

TEST_F(DailyClaimTest, TokensAreTheWholeMinutesLeftOfTheDay)
{
    const struct
    {
        double seconds;
        qint64 tokens;
    } cases[] = {{0, 1440},       {59, 1440},  {60, 1439},
                 {3599, 1381},    {86399, 1},  {86400, 0},
                 {200000, 0},     {-30, 1440}, {std::numeric_limits<double>::quiet_NaN(), 1440},
                 {INFINITY, 1440}};
    for (const auto &c : cases)
        EXPECT_EQ(DailyClaim::tokensFor(c.seconds), c.tokens) << c.seconds;
}

TEST_F(DailyClaimTest, WhatIsOfferedForYesterday)
{
    enum Setup {
        noData,
        normalDay,
        welcomeDay,
        selectionChangedYesterday,
        selectionChangedToday,
        alreadyClaimed,
        welcomeButAlreadyClaimed,
        welcomeButClaimedBefore
    };
    const struct
    {
        const char *name;
        Setup setup;
        qint64 unclaimed;
        bool welcome;
        DailyClaim::Row row;
    } cases[] = {
        {"no data yesterday", noData, 0, false, DailyClaim::Row::noData},
        {"a normal day", normalDay, 1381, false, DailyClaim::Row::claimButton},
        {"the welcome day", welcomeDay, 1000, true, DailyClaim::Row::claimButton},
        {"selection changed yesterday", selectionChangedYesterday, 0, false, DailyClaim::Row::claimed},
        {"selection changed today", selectionChangedToday, 1381, false, DailyClaim::Row::claimButton},
        {"already claimed", alreadyClaimed, 0, false, DailyClaim::Row::claimed},
        {"welcome day, yesterday claimed", welcomeButAlreadyClaimed, 0, false, DailyClaim::Row::noData},
        {"welcome day, claimed before", welcomeButClaimedBefore, 0, false, DailyClaim::Row::noData},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        defaults()->remove(DailyClaim::claimedDaysKey);
        defaults()->remove(DailyClaim::pickerChangedOnDateKey);
        defaults()->remove(AppBlocker::hasClaimedEverKey);
        defaults()->set(MacWelcomeDialogManager::firstUseDateKey, clock().now().addDays(-5));
        QFile::remove(UsageStore().fileName(ScreenTimeTracker::dateString(1)));

        switch (c.setup) {
        case noData:
            break;
        case normalDay:
            writeUsage(1, 3599);
            break;
        case welcomeDay:
            makeFirstDay();
            break;
        case selectionChangedYesterday:
            writeUsage(1, 3599);
            defaults()->set(DailyClaim::pickerChangedOnDateKey, clock().now().addDays(-1).toSecsSinceEpoch() * 1.0);
            break;
        case selectionChangedToday:
            writeUsage(1, 3599);
            defaults()->set(DailyClaim::pickerChangedOnDateKey, clock().now().toSecsSinceEpoch() * 1.0);
            break;
        case alreadyClaimed:
            writeUsage(1, 3599);
            defaults()->set(DailyClaim::claimedDaysKey, QStringList {ScreenTimeTracker::dateString(1)});
            break;
        case welcomeButAlreadyClaimed:
            makeFirstDay();
            defaults()->set(DailyClaim::claimedDaysKey, QStringList {ScreenTimeTracker::dateString(1)});
            break;
        case welcomeButClaimedBefore:
            makeFirstDay();
            defaults()->set(AppBlocker::hasClaimedEverKey, true);
            break;
        }

        DailyClaim claim;
        claim.refreshClaimState();
        EXPECT_EQ(claim.unclaimedTotal(), c.unclaimed);
        EXPECT_EQ(claim.isWelcomeClaim(), c.welcome);
        EXPECT_EQ(claim.row(), c.row);
    }
}

TEST_F(DailyClaimTest, ClaimPaysOnceAndKeepsTwoWeeksOfDays)
{
    writeUsage(1, 3599);
    AppBlocker::shared()->setTokenBalance(100);
    // Stored out of order, with a duplicate and days older than the window.
    defaults()->set(DailyClaim::claimedDaysKey,
                    QStringList {ScreenTimeTracker::dateString(3), ScreenTimeTracker::dateString(20),
                                 ScreenTimeTracker::dateString(14), ScreenTimeTracker::dateString(15),
                                 ScreenTimeTracker::dateString(3)});
    const qint64 streakBefore = MacDayStreakManager::shared()->currentStreak();

    DailyClaim claim;
    claim.refreshClaimState();
    QList<qint64> bursts;
    QObject::connect(&claim, &DailyClaim::claimed, &context, [&](qint64 amount) { bursts.append(amount); });
    claim.claim();

    EXPECT_EQ(AppBlocker::shared()->tokenBalance(), 1481);
    ASSERT_FALSE(TokenLedger::shared()->transactions().isEmpty());
    const MacTokenTransaction &line = TokenLedger::shared()->transactions().last();
    EXPECT_EQ(line.amount, 1381);
    EXPECT_EQ(line.description, u"Daily claim"_s);
    EXPECT_EQ(line.category, u"tamso"_s);
    EXPECT_EQ(line.type, MacTokenTransaction::TxType::earned);
    EXPECT_EQ(claimedDays(),
              (QStringList {ScreenTimeTracker::dateString(14), ScreenTimeTracker::dateString(3),
                            ScreenTimeTracker::dateString(1)}));
    EXPECT_TRUE(defaults()->boolValue(AppBlocker::hasClaimedEverKey));
    EXPECT_EQ(MacDayStreakManager::shared()->currentStreak(), streakBefore + 1);
    EXPECT_EQ(claim.justClaimed(), 1381);
    EXPECT_EQ(claim.unclaimedTotal(), 0);
    EXPECT_EQ(bursts, QList<qint64> {1381});

    // A second click, and a fresh page after a restart, find nothing to pay.
    claim.claim();
    DailyClaim again;
    again.refreshClaimState();
    again.claim();
    EXPECT_EQ(again.unclaimedTotal(), 0);
    EXPECT_EQ(again.row(), DailyClaim::Row::claimed);
    EXPECT_EQ(AppBlocker::shared()->tokenBalance(), 1481);
    EXPECT_EQ(TokenLedger::shared()->transactions().size(), 1);
    EXPECT_EQ(bursts.size(), 1);

    claim.clearJustClaimed();
    EXPECT_EQ(claim.justClaimed(), std::nullopt);
}

TEST_F(DailyClaimTest, ADamagedListOfClaimedDaysStillKeepsTheDaysItNames)
{
    writeUsage(1, 3599);
    AppBlocker::shared()->setTokenBalance(100);
    defaults()->set(DailyClaim::claimedDaysKey,
                    QVariantList {ScreenTimeTracker::dateString(1), 5, u"garbage"_s, ScreenTimeTracker::dateString(2)});

    DailyClaim claim;
    claim.refreshClaimState();
    EXPECT_EQ(claim.unclaimedTotal(), 0) << "yesterday was claimed already";
    claim.claim();
    EXPECT_EQ(AppBlocker::shared()->tokenBalance(), 100);
    const QStringList refused = logLines().filter(u"TamsoMac: Refused stored TamsoMac_ClaimedDays ("_s);
    ASSERT_EQ(refused.size(), 1) << logLines().join(u'\n').toStdString();
    EXPECT_TRUE(refused.first().endsWith(u"(a list of 4 items); kept the 2 days it names"_s))
        << refused.first().toStdString();
}

TEST_F(DailyClaimTest, WelcomeBonusEndsTheTutorialAndNeverReturns)
{
    makeFirstDay();
    defaults()->remove(u"TamsoMac_HasSeenWelcomeDialog"_s);
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    const bool tutorialRan = tutorial->isActive();
    while (tutorial->isActive() && tutorial->currentStep() != MacWelcomeDialogManager::Step::claimPrompt)
        tutorial->advance();
    advance(1s);

    DailyClaim claim;
    claim.refreshClaimState();
    ASSERT_TRUE(claim.isWelcomeClaim());
    claim.claim();

    EXPECT_EQ(AppBlocker::shared()->tokenBalance(), 1000);
    EXPECT_EQ(TokenLedger::shared()->transactions().last().description, u"Welcome bonus"_s);
    EXPECT_FALSE(claim.isWelcomeClaim());
    EXPECT_EQ(claimedDays(), QStringList {ScreenTimeTracker::dateString(1)});
    ASSERT_TRUE(tutorialRan);
    EXPECT_EQ(tutorial->currentStep(), MacWelcomeDialogManager::Step::done);

    claim.refreshClaimState();
    EXPECT_EQ(claim.unclaimedTotal(), 0);
    // The next day still has no data: the bonus does not come back.
    clock().advance(24h);
    claim.refreshClaimState();
    EXPECT_FALSE(claim.isWelcomeClaim());
    EXPECT_EQ(claim.unclaimedTotal(), 0);
}

TEST_F(DailyClaimTest, ClaimAfterMidnightPaysTheNewYesterdayOnly)
{
    clock().setNow(QDateTime(QDate(2026, 3, 10), QTime(23, 59)));
    writeUsage(1, 3599); // 2026-03-09: 1381 tokens
    writeUsage(0, 600); // 2026-03-10: 1430 tokens, claimable from the 11th
    DailyClaim claim;
    claim.refreshClaimState();
    ASSERT_EQ(claim.unclaimedTotal(), 1381);

    clock().advance(2min);
    claim.claim();
    EXPECT_EQ(AppBlocker::shared()->tokenBalance(), 0) << "the old figure must not pay the new day";
    EXPECT_TRUE(TokenLedger::shared()->transactions().isEmpty());
    EXPECT_EQ(claim.unclaimedTotal(), 1430);
    EXPECT_EQ(claim.justClaimed(), std::nullopt);

    claim.claim();
    EXPECT_EQ(AppBlocker::shared()->tokenBalance(), 1430);
    EXPECT_EQ(claimedDays(), QStringList {u"2026-03-10"_s});
}

TEST_F(DailyClaimTest, LinkedWatchesThePhonesClaimOfYesterday)
{
    // Close to midnight, so that the next day comes while the sign-in is still fresh.
    clock().setNow(QDateTime(QDate(2026, 3, 10), QTime(23, 50)));
    writeUsage(1, 3599);
    linkPhoneAccount(500);
    const QString yesterday = ScreenTimeTracker::dateString(1);
    const QString document = u"users/phone-user/dailyClaims/"_s + yesterday;

    auto claim = std::make_unique<DailyClaim>();
    claim->refreshClaimState();
    EXPECT_EQ(claim->unclaimedTotal(), 0);
    EXPECT_EQ(claim->row(), DailyClaim::Row::none) << "nothing before the first snapshot";
    EXPECT_EQ(claim->phoneClaimListenerKey(), u"phone-user/"_s + yesterday);
    ASSERT_TRUE(waitFor([&] { return claim->phoneClaimedYesterday().has_value(); }));
    EXPECT_EQ(claim->row(), DailyClaim::Row::phone);
    claim->claim();
    EXPECT_EQ(AppBlocker::shared()->tokenBalance(), 0);
    EXPECT_TRUE(TokenLedger::shared()->transactions().isEmpty());

    // The phone claims while the page is open.
    backend.setDocument(document, {{u"amount"_s, 1381}});
    advance(30s);
    ASSERT_TRUE(waitFor([&] { return claim->phoneClaimedYesterday() == true; }));
    EXPECT_EQ(claim->row(), DailyClaim::Row::claimed);

    // The same day and account keep the listener and what it said; a new day replaces it.
    claim->refreshClaimState();
    EXPECT_EQ(claim->phoneClaimedYesterday(), true);
    clock().advance(20min);
    claim->refreshClaimState();
    EXPECT_EQ(claim->phoneClaimListenerKey(), u"phone-user/"_s + ScreenTimeTracker::dateString(1));
    ASSERT_TRUE(waitFor([&] { return claim->phoneClaimedYesterday().has_value(); }));
    EXPECT_EQ(claim->phoneClaimedYesterday(), false);

    // Unlinking goes back to the desktop's own claim.
    writeUsage(1, 60);
    MacAccountManager::shared()->setLinkedUidForTesting(std::nullopt);
    claim->refreshClaimState();
    EXPECT_FALSE(claim->isListeningToPhone());
    EXPECT_EQ(claim->phoneClaimedYesterday(), std::nullopt);
    EXPECT_EQ(claim->unclaimedTotal(), 1439);

    // A page that closes while listening takes its listener with it.
    MacAccountManager::shared()->setLinkedUidForTesting(u"phone-user"_s);
    claim->refreshClaimState();
    ASSERT_TRUE(claim->isListeningToPhone());
    claim.reset();
    backend.clearLog();
    advance(60s);
    settle();
    EXPECT_EQ(backend.requestCount(u"get:"_s + u"users/phone-user/dailyClaims/"_s + ScreenTimeTracker::dateString(1)),
              0);
}

} // namespace

#include "TamsoMac/Core/ShieldWindowManager.h"
#include "ShieldWindowRecorder.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/ShieldStayChecker.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TestEnvironment.h"
#include "platform/SharedInstances.h"

using namespace std::chrono_literals;

namespace {

// One request's functions, counting how often the manager calls them.
struct Probe
{
    bool stay = true;
    int stayChecks = 0;
    int unlocks = 0;
    int dismissals = 0;
    std::function<void()> duringAction;
};

} // namespace

class ShieldWindowManagerTest : public TamsoTest
{
protected:
    ShieldWindowManager *manager() { return ShieldWindowManager::shared(); }

    void request(Probe &probe, const QString &name = QStringLiteral("Telegram"), bool isWebBlock = false)
    {
        manager()->showShield(
            name, QIcon(), QStringLiteral("42m"), FocusMode::hard, 0, 15, 0, 500, false, isWebBlock,
            [&probe] {
                ++probe.stayChecks;
                return probe.stay;
            },
            [&probe] {
                ++probe.unlocks;
                if (probe.duringAction)
                    probe.duringAction();
            },
            [&probe] {
                ++probe.dismissals;
                if (probe.duringAction)
                    probe.duringAction();
            });
    }

    void SetUp() override
    {
        TamsoTest::SetUp();
        windows = std::make_unique<ShieldWindowRecorder>();
    }

    void runPending() { scheduler().runPending(); }

    std::unique_ptr<ShieldWindowRecorder> windows;
};

TEST_F(ShieldWindowManagerTest, ARequestIsPendingUntilTheNextTurn)
{
    Probe probe;
    request(probe);
    EXPECT_TRUE(manager()->isShowing());
    EXPECT_EQ(windows->count(), 0);
    EXPECT_FALSE(manager()->hasStayCondition());

    runPending();
    ASSERT_EQ(windows->count(), 1);
    const auto &made = *windows->made().first();
    EXPECT_EQ(made.content.appName, QStringLiteral("Telegram"));
    EXPECT_EQ(made.content.remainingFormatted, QStringLiteral("42m"));
    EXPECT_EQ(made.frame, QRect(0, 0, 1440, 900));
    EXPECT_EQ(made.fadeIns, QList<std::chrono::milliseconds>({ 200ms }));
    EXPECT_TRUE(manager()->hasStayCondition());
    // The first stay check comes a second after the window is shown.
    EXPECT_EQ(probe.stayChecks, 0);
    advance(999ms);
    EXPECT_EQ(probe.stayChecks, 0);
    advance(1ms);
    EXPECT_EQ(probe.stayChecks, 1);
}

TEST_F(ShieldWindowManagerTest, ASecondRequestInTheSameTurnIsDropped)
{
    Probe first;
    Probe second;
    request(first, QStringLiteral("Telegram"));
    request(second, QStringLiteral("Discord"));
    runPending();
    ASSERT_EQ(windows->count(), 1);
    EXPECT_EQ(windows->made().first()->content.appName, QStringLiteral("Telegram"));

    advance(3s);
    windows->pressUnlock();
    advance(1s);
    EXPECT_EQ(first.unlocks, 1);
    EXPECT_EQ(second.stayChecks + second.unlocks + second.dismissals, 0);
}

TEST_F(ShieldWindowManagerTest, ARequestDuringTheFadeOutIsDropped)
{
    Probe first;
    request(first);
    runPending();
    manager()->dismissShield();
    EXPECT_TRUE(manager()->isShowing());
    EXPECT_FALSE(manager()->hasStayCondition());
    EXPECT_EQ(windows->current()->fadeOuts, QList<std::chrono::milliseconds>({ 250ms }));

    Probe late;
    request(late, QStringLiteral("Discord"));
    advance(249ms);
    EXPECT_TRUE(manager()->isShowing());
    EXPECT_NE(windows->current(), nullptr);
    advance(1ms);
    EXPECT_FALSE(manager()->isShowing());
    EXPECT_EQ(windows->current(), nullptr);
    advance(2s);
    EXPECT_EQ(windows->count(), 1);
    EXPECT_EQ(late.stayChecks + late.unlocks + late.dismissals, 0);

    // Once the fade has ended the next request is shown.
    Probe next;
    request(next, QStringLiteral("Discord"));
    runPending();
    ASSERT_EQ(windows->count(), 2);
    EXPECT_EQ(windows->made().last()->content.appName, QStringLiteral("Discord"));
}

TEST_F(ShieldWindowManagerTest, AStayConditionThatFailsDismisses)
{
    Probe probe;
    request(probe);
    runPending();
    advance(2s);
    EXPECT_EQ(probe.stayChecks, 2);
    EXPECT_TRUE(windows->current()->fadeOuts.isEmpty());

    probe.stay = false;
    advance(1s);
    EXPECT_EQ(windows->current()->fadeOuts.size(), 1);
    advance(250ms);
    EXPECT_FALSE(manager()->isShowing());
    // No more checks once the dismissal has started.
    advance(5s);
    EXPECT_EQ(probe.stayChecks, 3);
}

TEST_F(ShieldWindowManagerTest, TheTrackersTabPollChecksAtOnce)
{
    Probe probe;
    request(probe);
    runPending();
    probe.stay = false;
    // The tracker reaches the manager through its stay checker right after a debounced tab poll.
    ShieldStayChecker::current().checkStayCondition();
    EXPECT_EQ(probe.stayChecks, 1);
    EXPECT_FALSE(manager()->hasStayCondition());
    EXPECT_EQ(windows->current()->fadeOuts.size(), 1);
}

TEST_F(ShieldWindowManagerTest, AConditionFalseFromTheStartStillShowsUntilTheFirstCheck)
{
    Probe probe;
    probe.stay = false;
    request(probe);
    runPending();
    EXPECT_EQ(windows->current()->fadeIns.size(), 1);
    advance(999ms);
    EXPECT_TRUE(windows->current()->fadeOuts.isEmpty());
    advance(1ms);
    EXPECT_EQ(windows->current()->fadeOuts.size(), 1);
}

TEST_F(ShieldWindowManagerTest, AButtonStartsTheFadeBeforeTheCallersAction)
{
    struct Case
    {
        const char *name;
        bool unlock;
    };
    const Case cases[] = {
        { "the unlock button", true },
        { "the footer button", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        request(probe);
        runPending();
        ShieldWindowRecorder::Made *window = windows->current();
        ASSERT_NE(window, nullptr);
        bool checkedDuringAction = false;
        probe.duringAction = [&] {
            checkedDuringAction = true;
            EXPECT_FALSE(manager()->hasStayCondition());
            EXPECT_TRUE(manager()->isShowing());
            EXPECT_EQ(window->fadeOuts.size(), 1);
        };
        c.unlock ? windows->pressUnlock() : windows->pressDismiss();
        EXPECT_TRUE(checkedDuringAction);
        // A second press while the shield fades out does nothing: an unlock is bought once.
        c.unlock ? windows->pressUnlock() : windows->pressDismiss();
        EXPECT_EQ(probe.unlocks, c.unlock ? 1 : 0);
        EXPECT_EQ(probe.dismissals, c.unlock ? 0 : 1);

        // The next request waits for the end of the fade.
        Probe next;
        request(next);
        runPending();
        const int made = windows->count();
        advance(250ms);
        EXPECT_FALSE(manager()->isShowing());
        EXPECT_EQ(probe.stayChecks, 0);
        request(next);
        runPending();
        EXPECT_EQ(windows->count(), made + 1);
        manager()->dismissShield();
        advance(250ms);
    }
}

TEST_F(ShieldWindowManagerTest, DismissingWithNothingUpChangesNothing)
{
    manager()->dismissShield();
    EXPECT_FALSE(manager()->isShowing());

    Probe probe;
    request(probe);
    manager()->dismissShield();
    runPending();
    ASSERT_NE(windows->current(), nullptr);
    EXPECT_TRUE(windows->current()->fadeOuts.isEmpty());
    EXPECT_TRUE(manager()->hasStayCondition());
}

TEST_F(ShieldWindowManagerTest, WithoutAMainScreenTheRequestIsLost)
{
    platform().shieldDisplay.setMainScreenFrame(std::nullopt);
    Probe probe;
    request(probe);
    runPending();
    EXPECT_FALSE(manager()->isShowing());
    EXPECT_EQ(windows->count(), 0);
    advance(3s);
    EXPECT_EQ(probe.stayChecks + probe.unlocks + probe.dismissals, 0);

    platform().shieldDisplay.setMainScreenFrame(QRect(0, 0, 800, 600));
    request(probe);
    runPending();
    ASSERT_EQ(windows->count(), 1);
    EXPECT_EQ(windows->made().first()->frame, QRect(0, 0, 800, 600));
}

TEST_F(ShieldWindowManagerTest, WhatIsInFrontIsLookedAtAgainOnceAShieldHasGoneOrARequestWasLeftWaiting)
{
    int rechecks = 0;
    QObject::connect(manager(), &ShieldWindowManager::frontNeedsRecheck, manager(), [&rechecks] { ++rechecks; });

    // A shield that was on screen: once its fade has ended.
    Probe shown;
    request(shown);
    runPending();
    manager()->dismissShield();
    advance(249ms);
    EXPECT_EQ(rechecks, 0);
    advance(1ms);
    EXPECT_EQ(rechecks, 1);
    EXPECT_FALSE(manager()->isShowing()) << "idle before anyone is told, so a new request is taken";

    // No screen: a lone request is lost without more ado, or every failure would be retried at once.
    platform().shieldDisplay.setMainScreenFrame(std::nullopt);
    Probe lost;
    request(lost);
    runPending();
    EXPECT_EQ(rechecks, 1);
    // One dropped behind it is not forgotten.
    Probe first;
    Probe dropped;
    request(first);
    request(dropped, QStringLiteral("Discord"));
    runPending();
    EXPECT_EQ(rechecks, 2);
    EXPECT_FALSE(manager()->isShowing());
}

TEST_F(ShieldWindowManagerTest, TheAccentFollowsTheStreaksAuraLevel)
{
    Probe probe;
    request(probe);
    runPending();
    EXPECT_EQ(windows->current()->content.auraColor, AppColors::brandPrimary());
    manager()->dismissShield();
    advance(250ms);

    ASSERT_TRUE(MacDayStreakManager::shared()->recordClaim(clock().now()));
    request(probe);
    runPending();
    const auto level = AuraLevel::getCurrentLevel(MacDayStreakManager::shared()->currentStreak());
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(windows->current()->content.auraColor, level->glowColor());
}

#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TestEnvironment.h"

class SessionSummaryWindowManagerTest : public TamsoTest
{
protected:
    SessionSummaryWindowManager &manager() { return *SessionSummaryWindowManager::shared(); }
    int activations() { return platform().workspace.thisApplicationActivations(); }
};

TEST_F(SessionSummaryWindowManagerTest, ASummaryIsPublishedOnALaterTurnThenTheAppComesToTheFront)
{
    int activationsWhenPublished = -1;
    QObject::connect(&manager(), &SessionSummaryWindowManager::hardSummaryChanged, &manager(),
                     [&] { activationsWhenPublished = activations(); });
    const HardCompleteSummary summary {.stake = 500, .earned = 675, .bonusPercent = 35, .duration = 7200};

    manager().showHard(summary);
    EXPECT_FALSE(manager().hardSummary().has_value());
    EXPECT_EQ(activations(), 0);

    scheduler().runPending();
    EXPECT_EQ(manager().hardSummary(), summary);
    EXPECT_EQ(activationsWhenPublished, 0) << "published first";
    EXPECT_EQ(activations(), 1);
}

TEST_F(SessionSummaryWindowManagerTest, ANewerSummaryOfAKindReplacesTheOlderAndStillRaisesTheApp)
{
    const HardSurrenderSummary first {.stakedLost = 100, .heldFor = 60, .totalDuration = 3600};
    const HardSurrenderSummary second {.stakedLost = 600, .heldFor = 120, .totalDuration = 3600};
    manager().showSurrender(first);
    scheduler().runPending();
    manager().showSurrender(second);
    scheduler().runPending();
    EXPECT_EQ(manager().surrenderSummary(), second);
    EXPECT_NE(manager().surrenderSummary()->id, first.id);
    EXPECT_EQ(activations(), 2);
}

TEST_F(SessionSummaryWindowManagerTest, KindsAreHeldApartAndOnlyTheirOwnCloseClearsThem)
{
    const SoftSessionSummary soft {.opensToday = 2, .tokensSpent = 600, .baseCost = 200, .nextCost = 200};
    const HardSurrenderSummary surrender {.stakedLost = 300, .heldFor = 600, .totalDuration = 3600};
    manager().showSoft(soft);
    manager().showSurrender(surrender);
    scheduler().runPending();
    EXPECT_EQ(manager().softSummary(), soft);
    EXPECT_EQ(manager().surrenderSummary(), surrender);
    EXPECT_FALSE(manager().hardSummary().has_value());
    EXPECT_EQ(activations(), 2);

    manager().setSoftSummary(std::nullopt);
    EXPECT_FALSE(manager().softSummary().has_value());
    EXPECT_EQ(manager().surrenderSummary(), surrender);
}

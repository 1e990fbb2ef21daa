#include "FocusTestSupport.h"
#include "TamsoMac/Views/Focus/SurrenderRitualView.h"
#include "platform/UserDefaults.h"

using namespace std::chrono_literals;
using Ritual = SurrenderRitualView;
using Stage = Ritual::Stage;
using Phase = Ritual::BreathPhase;
using Error = Ritual::InstantError;

class SurrenderRitualTest : public FocusTest
{
protected:
    // A hard session with the given stake, some minutes in, and the ritual for it in a sheet over the
    // window; the surrender it confirms is counted and goes to the blocker.
    Ritual *open(qint64 stake = 500, qint64 balance = 5'000, std::chrono::minutes in = 30min)
    {
        blocker().setTokenBalance(balance);
        if (!blocker().hardSession()) {
            EXPECT_TRUE(blocker().activateHard({}, {}, stake, 120));
        }
        advance(in);
        auto *view = new Ritual(
            *blocker().hardSession(), Qt::red,
            [this] {
                ++m_surrenders;
                blocker().surrenderHard();
            },
            &blocker());
        m_sheet = new Sheet(view, Ritual::sheetSize);
        sheets()->present(m_sheet);
        return view;
    }
    bool isOpen() { return m_sheet && sheets()->currentSheet() == m_sheet; }

    // Past the breathing, on the reality stage.
    void breatheThrough() { advance(19s); }

    int m_surrenders = 0;
    QPointer<Sheet> m_sheet;
};

TEST_F(SurrenderRitualTest, TheBreathingRunsTwoCyclesBeforeTheRealityCheck)
{
    Ritual *ritual = open();
    struct Step
    {
        std::chrono::milliseconds at;
        Phase phase;
    };
    // Each phase ends on the first 80 ms tick at or after its length.
    const Step steps[]
        = {{0ms, Phase::inhale1},   {1'990ms, Phase::inhale1}, {2'010ms, Phase::inhale2}, {3'100ms, Phase::exhale},
           {8'100ms, Phase::pause}, {9'200ms, Phase::inhale1}, {17'500ms, Phase::pause}};
    std::chrono::milliseconds now = 0ms;
    for (const Step &s : steps) {
        advance(s.at - now);
        now = s.at;
        EXPECT_EQ(ritual->breathPhase(), s.phase) << s.at.count() << " ms";
        EXPECT_EQ(ritual->stage(), Stage::breath);
    }
    EXPECT_NEAR(ritual->breathProgress(), 17.5 / 18, 0.01);
    EXPECT_FALSE(ritual->waitButton()->isVisible()) << "no way out of the breathing but the sheet's own";
    EXPECT_EQ(Ritual::phaseTiming(Phase::exhale).label, Ritual::phaseTiming(Phase::pause).label);

    advance(18'400ms - now);
    EXPECT_EQ(ritual->stage(), Stage::breath) << "the bar fills, then a short pause";
    EXPECT_EQ(ritual->breathProgress(), 1);
    advance(500ms);
    EXPECT_EQ(ritual->stage(), Stage::reality);
    EXPECT_TRUE(ritual->waitButton()->isVisible());
}

TEST_F(SurrenderRitualTest, TheRealityCheckSaysWhatIsAtStake)
{
    HardBlockSession session;
    session.startDate = clock().now();
    session.endDate = session.startDate.addSecs(120 * 60);
    struct Case
    {
        const char *name;
        qint64 secondsIn;
        qint64 percent;
        qint64 minutesLeft;
    };
    const Case cases[] = {
        {"half an hour into two", 30 * 60, 25, 90},
        {"89 minutes 59 seconds left read 89", 30 * 60 + 1, 25, 89},
        {"past the end", 130 * 60, 100, 0},
        {"before the start", -60, 0, 121},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime at = session.startDate.addSecs(c.secondsIn);
        EXPECT_EQ(Ritual::percentComplete(session, at), c.percent);
        EXPECT_EQ(Ritual::minutesLeft(session, at), c.minutesLeft);
    }
    HardBlockSession empty = session;
    empty.endDate = empty.startDate;
    EXPECT_EQ(Ritual::percentComplete(empty, empty.startDate.addSecs(10)), 0) << "no length, no share";

    Ritual *ritual = open(1'500);
    breatheThrough();
    EXPECT_EQ(ritual->stakeRowText(), QStringLiteral("1\u00a0500 tokens committed"));
    EXPECT_EQ(ritual->progressRowText(), QStringLiteral("25% complete — 89 min left"));
}

TEST_F(SurrenderRitualTest, OnlyAFullHoldSurrenders)
{
    Ritual *ritual = open();
    breatheThrough();
    click(ritual->releaseAnywayButton());
    ASSERT_EQ(ritual->stage(), Stage::hold);
    EXPECT_FALSE(m_sheet->isDismissible()) << "no Escape on the hold";

    // Let go at 2.9 s: the ring runs back, nothing happens.
    ritual->pressHold();
    advance(2'900ms);
    EXPECT_NEAR(ritual->holdProgress(), 2.9 / 3, 0.02);
    ritual->releaseHold();
    EXPECT_EQ(ritual->holdProgress(), 0);
    EXPECT_FALSE(ritual->isHolding());
    advance(1s);
    EXPECT_EQ(m_surrenders, 0);

    // "← go back" and on again: an empty ring.
    click(ritual->goBackButton());
    EXPECT_EQ(ritual->stage(), Stage::reality);
    EXPECT_TRUE(m_sheet->isDismissible());
    click(ritual->releaseAnywayButton());
    EXPECT_EQ(ritual->shownHoldProgress(), 0);

    // A full hold: one surrender, the ring stays full for a moment, presses meanwhile count for nothing.
    QTest::mousePress(ritual->holdCircle(), Qt::LeftButton, {}, ritual->holdCircle()->rect().center());
    advance(1s);
    EXPECT_NEAR(ritual->holdProgress(), 1.0 / 3, 0.02) << "the next press starts from nothing";
    advance(2s);
    EXPECT_EQ(m_surrenders, 1);
    EXPECT_TRUE(ritual->didConfirm());
    EXPECT_FALSE(blocker().hardSession());
    QTest::mouseRelease(ritual->holdCircle(), Qt::LeftButton, {}, ritual->holdCircle()->rect().center());
    ritual->pressHold();
    advance(170ms);
    EXPECT_TRUE(isOpen()) << "the full ring shows a moment";
    advance(10ms);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(m_surrenders, 1);
    scheduler().runPending();
    ASSERT_TRUE(summaries().surrenderSummary());
    EXPECT_EQ(summaries().surrenderSummary()->stakedLost, 500);
}

TEST_F(SurrenderRitualTest, ASessionEndingElsewhereClosesTheRitual)
{
    Ritual *ritual = open(500, 5'000, 119min);
    breatheThrough();
    ASSERT_EQ(ritual->stage(), Stage::reality);
    advance(1min);
    EXPECT_FALSE(blocker().hardSession()) << "the session ran to its end";
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(m_surrenders, 0);
    scheduler().runPending();
    EXPECT_TRUE(summaries().hardSummary());
    EXPECT_FALSE(summaries().surrenderSummary());
}

TEST_F(SurrenderRitualTest, TheInstantReleaseArmsForThreeSecondsAndCostsTwiceTheStake)
{
    Ritual *ritual = open(250, 5'000);
    EXPECT_EQ(ritual->instantSlotText(), QStringLiteral("instant release · x2 (500 tokens)"))
        << "offered on the breathing too";
    click(ritual->instantLink());
    EXPECT_TRUE(ritual->instantPending());
    EXPECT_EQ(ritual->instantSlotText(), QStringLiteral("tap again to confirm · x2 (500 tokens)"));
    advance(3s);
    EXPECT_FALSE(ritual->instantPending());
    EXPECT_EQ(ritual->instantSlotText(), QStringLiteral("instant release · x2 (500 tokens)"));

    click(ritual->instantLink());
    click(ritual->instantLink());
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(ritual->didConfirm());
    EXPECT_FALSE(blocker().hardSession());
    EXPECT_EQ(m_surrenders, 0) << "no surrender on top";
    scheduler().runPending();
    ASSERT_TRUE(summaries().surrenderSummary());
    EXPECT_EQ(summaries().surrenderSummary()->stakedLost, 500);
}

TEST_F(SurrenderRitualTest, TheLinkShowsOnlyWhenTheBalanceCoversTheFee)
{
    // The stake is already paid: the balance left must cover it once more.
    Ritual *ritual = open(250, 499);
    EXPECT_FALSE(ritual->instantLinkShown());
    EXPECT_TRUE(ritual->instantSlotText().isEmpty());
    blocker().setTokenBalance(250);
    EXPECT_TRUE(ritual->instantLinkShown());
    EXPECT_TRUE(ritual->instantLink()->isVisibleTo(ritual));
}

TEST_F(SurrenderRitualTest, ARefusalReplacesTheLinkWithItsReason)
{
    // Released a day ago: the weekly quota is used.
    UserDefaults::standard()->set(AppBlocker::instantReleaseLastUsedKey, clock().nowSeconds() - 86'400);
    Ritual *ritual = open(250);
    click(ritual->instantLink());
    click(ritual->instantLink());
    EXPECT_TRUE(isOpen());
    ASSERT_TRUE(ritual->instantError());
    EXPECT_EQ(ritual->instantError()->kind, Error::Kind::cooldown);
    EXPECT_EQ(ritual->instantSlotText(), QStringLiteral("instant release used — weekly quota refills in 6 days"));
    EXPECT_FALSE(ritual->instantLink()->isVisibleTo(ritual));
    EXPECT_TRUE(blocker().hardSession()) << "the session runs on";
}

TEST_F(SurrenderRitualTest, ARequestInFlightTakesNoSecondClick)
{
    // Started while linked, the server settles the release; without a signed-in user it answers later
    // with a failure.
    link(5'000);
    Ritual *ritual = open(250, 0, 10min);
    click(ritual->instantLink());
    click(ritual->instantLink());
    ASSERT_TRUE(ritual->instantInFlight());
    EXPECT_FALSE(ritual->instantLink()->isEnabled());
    const int waiting = scheduler().pendingCount();
    ritual->clickInstantRelease();
    EXPECT_EQ(scheduler().pendingCount(), waiting) << "no second request";
    scheduler().runPending();
    EXPECT_FALSE(ritual->instantInFlight());
    EXPECT_EQ(ritual->instantSlotText(), QStringLiteral("network error — try again"));
    EXPECT_TRUE(isOpen());
}

TEST_F(SurrenderRitualTest, EachRefusalHasItsMessage)
{
    const double now = 1'800'000'000;
    struct Case
    {
        const char *name;
        AppBlocker::InstantReleaseResult result;
        QString message;
    };
    using Result = AppBlocker::InstantReleaseResult;
    const Case cases[] = {
        {"a refill 25 hours ahead is two days", Result::cooldown(now + 90'000, QStringLiteral("weekly")),
         QStringLiteral("instant release used — weekly quota refills in 2 days")},
        {"a refill within the day is tomorrow", Result::cooldown(now + 3'600, QStringLiteral("weekly")),
         QStringLiteral("instant release used — weekly quota refills tomorrow")},
        {"a refill already past is tomorrow", Result::cooldown(now - 10, QStringLiteral("weekly")),
         QStringLiteral("instant release used — weekly quota refills tomorrow")},
        {"the monthly quota", Result::cooldown(now + 5 * 86'400, QStringLiteral("monthly")),
         QStringLiteral("instant release used — monthly quota refills in 5 days")},
        {"any other period reads weekly", Result::cooldown(now + 5 * 86'400, QStringLiteral("daily")),
         QStringLiteral("instant release used — weekly quota refills in 5 days")},
        {"no period reads weekly", Result::cooldown(now + 5 * 86'400, QString()),
         QStringLiteral("instant release used — weekly quota refills in 5 days")},
        {"a refill centuries ahead stays a number", Result::cooldown(1e300, QStringLiteral("weekly")),
         QStringLiteral("instant release used — weekly quota refills in 9223372036854775807 days")},
        {"the server's own reason is not shown", Result::failed(QStringLiteral("quota_store_down")),
         QStringLiteral("something went wrong — try again")},
        {"switched off on the phone",
         {Result::Kind::disabled},
         QStringLiteral("instant release is off — change it in settings on your iphone (24h cooldown applies)")},
        {"not enough tokens names twice the stake",
         {Result::Kind::insufficientBalance},
         QStringLiteral("not enough tokens for instant release (500 needed)")},
        {"no network", {Result::Kind::networkError}, QStringLiteral("network error — try again")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Error> error = Ritual::instantErrorFor(c.result);
        ASSERT_TRUE(error);
        EXPECT_EQ(Ritual::instantErrorMessage(*error, 250, now), c.message);
    }
    EXPECT_FALSE(Ritual::instantErrorFor({Result::Kind::success}));
    EXPECT_FALSE(Ritual::instantErrorFor({Result::Kind::noActiveSession}));
    EXPECT_EQ(Ritual::instantErrorFor(Result::failed(QStringLiteral("x")))->reason, QStringLiteral("x"));
}

#include <QPointer>
#include <QScrollArea>

#include <limits>

#include "AppIds.h"
#include "FocusTestSupport.h"
#include "TamsoMac/Components/MacFocusModePill.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Dashboard/DashboardView.h"
#include "TamsoMac/Views/Focus/ActiveHardCard.h"
#include "TamsoMac/Views/Focus/FocusActionButton.h"
#include "TamsoMac/Views/Focus/FocusBlockedSummary.h"
#include "TamsoMac/Views/Focus/FocusChipButton.h"
#include "TamsoMac/Views/Focus/FocusModeCard.h"
#include "TamsoMac/Views/Focus/IdleHardCard.h"
#include "TamsoMac/Views/Focus/MacCustomValueButton.h"
#include "TamsoMac/Views/Focus/SlideToLockControl.h"
#include "TamsoMac/Views/Focus/SoftBlockCard.h"
#include "TamsoMac/Views/Focus/SurrenderRitualView.h"
#include "TamsoMac/Views/Focus/TamsoModeWindow.h"
#include "TamsoMac/Views/Focus/TamsoModeWindowModel.h"

using namespace std::chrono_literals;
using Model = TamsoModeWindowModel;

namespace {

const QString kDiscord = QStringLiteral("com.hnc.Discord");
const QString kSlack = QStringLiteral("com.tinyspeck.slackmacgap");

} // namespace

class TamsoModeWindowTest : public FocusTest
{
protected:
    // The sheet as the pill opens it, on screen and seeded.
    TamsoModeWindow *open()
    {
        m_sheet = TamsoModeWindow::present(window());
        scheduler().runPending();
        settleLayouts();
        return view();
    }
    TamsoModeWindow *view() { return m_sheet ? qobject_cast<TamsoModeWindow *>(m_sheet->content()) : nullptr; }
    // The sheet is on screen (a closed one lingers until the event loop deletes it).
    bool sheetOpen() { return m_sheet && sheets()->currentSheet() == m_sheet; }

    // Drags the hard card's knob all the way and lets go.
    void slideToTheEnd(SlideToLockControl *slide)
    {
        const QPoint knob = slide->knobRect().center().toPoint();
        QTest::mousePress(slide, Qt::LeftButton, {}, knob);
        QTest::mouseMove(slide, knob + QPoint(slide->width(), 0));
        QTest::mouseRelease(slide, Qt::LeftButton, {}, knob + QPoint(slide->width(), 0));
    }

    QPointer<Sheet> m_sheet;
};

TEST_F(TamsoModeWindowTest, PresetsFollowTheBalance)
{
    struct Case
    {
        const char *name;
        qint64 balance;
        QList<qint64> costs;
        QList<qint64> stakes;
        qint64 costCap;
    };
    const Case cases[] = {
        {"an empty balance takes every minimum", 0, {100, 200, 500}, {500, 1000, 2500}, 10},
        {"a middling balance cuts to the step", 12'345, {120, 240, 610}, {600, 1200, 2500}, 6'172},
        {"a large balance meets the first caps", 100'000, {1000, 2000, 5000}, {5000, 10000, 20000}, 50'000},
        {"a huge balance meets every cap", 1'000'000, {1000, 3000, 8000}, {5000, 15000, 50000}, 500'000},
        {"the largest balance does not overflow",
         std::numeric_limits<qint64>::max(),
         {1000, 3000, 8000},
         {5000, 15000, 50000},
         std::numeric_limits<qint64>::max() / 2},
        {"under 20 tokens the cost cap is 10", 19, {100, 200, 500}, {500, 1000, 2500}, 10},
        {"from 20 tokens the cap is half the balance", 300, {100, 200, 500}, {500, 1000, 2500}, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Model::softCostTiers(c.balance), c.costs);
        EXPECT_EQ(Model::hardStakeTiers(c.balance), c.stakes);
        EXPECT_EQ(Model::softCostCap(c.balance), c.costCap);
    }
}

TEST_F(TamsoModeWindowTest, OpeningSeedsTheSettingsFromTheBlockerAndTheBalance)
{
    struct Case
    {
        const char *name;
        qint64 balance;
        qint64 costPerOpen;
        qint64 windowMinutes;
        qint64 softCost;
        bool costIsCustom;
        qint64 costCustom;
        bool windowIsCustom;
        qint64 windowCustom;
        qint64 hardStake;
    };
    const Case cases[] = {
        {"the default cost is no preset of 12 345 tokens", 12'345, 200, 15, 200, true, 200, false, 15, 600},
        {"a cost the balance cannot afford opens at the cap", 300, 500, 15, 150, true, 150, false, 15, 500},
        {"under 20 tokens the cost opens at 10", 10, 200, 15, 10, true, 10, false, 15, 500},
        {"a preset cost opens as the preset", 12'345, 240, 15, 240, false, 200, false, 15, 600},
        {"a window of 20 minutes is custom", 12'345, 240, 20, 240, false, 200, true, 20, 600},
        {"the stake never opens above 5 000", 1'000'000, 1000, 15, 1000, false, 200, false, 15, 5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        blocker().setTokenBalance(c.balance);
        SoftBlockConfig config = blocker().softConfig();
        config.costPerOpen = c.costPerOpen;
        config.windowMinutes = c.windowMinutes;
        blocker().setSoftConfig(config);
        Model model(&blocker());
        model.appear();
        EXPECT_EQ(model.softCost(), c.softCost);
        EXPECT_EQ(model.softCostIsCustom(), c.costIsCustom);
        EXPECT_EQ(model.softCostCustom(), c.costCustom);
        EXPECT_EQ(model.softWindow(), c.windowMinutes);
        EXPECT_EQ(model.softWindowIsCustom(), c.windowIsCustom);
        EXPECT_EQ(model.softWindowCustom(), c.windowCustom);
        EXPECT_EQ(model.hardStake(), c.hardStake);
        EXPECT_EQ(model.hardStakeCustom(), c.hardStake);
        EXPECT_EQ(model.hardDuration(), 120);
        EXPECT_FALSE(model.hardStakeIsCustom());
    }

    // Opened on a cost above the cap, the sheet has something to save at once.
    blocker().setTokenBalance(100);
    TamsoModeWindow *sheet = open();
    EXPECT_EQ(sheet->model()->softCost(), 50);
    EXPECT_TRUE(sheet->softCard()->saveButton()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->softCard()->customCost()->text(), QStringLiteral("50"));
}

TEST_F(TamsoModeWindowTest, TheCardOfTheModeInForceIsActive)
{
    blocker().setTokenBalance(5'000);
    TamsoModeWindow *sheet = open();
    const auto active = [sheet] {
        return QList<bool> {sheet->awarenessCard()->isActive(), sheet->softCard()->card()->isActive(),
                            sheet->activeHardCard()->isVisibleTo(sheet)};
    };
    EXPECT_EQ(active(), (QList<bool> {true, false, false}));
    EXPECT_FALSE(sheet->awarenessButton()->isVisibleTo(sheet)) << "nothing to switch to";
    EXPECT_TRUE(sheet->awarenessCard()->badgeShown());

    blocker().activateSoft();
    EXPECT_EQ(active(), (QList<bool> {false, true, false}));
    EXPECT_TRUE(sheet->softCard()->card()->badgeShown());
    EXPECT_TRUE(sheet->awarenessButton()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->softCard()->endButton()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->softCard()->startButton()->isVisibleTo(sheet));

    blocker().activateAwareness();
    ASSERT_TRUE(blocker().activateHard({}, {}, 500, 2));
    EXPECT_EQ(active(), (QList<bool> {false, false, true}));
    EXPECT_TRUE(sheet->awarenessButton()->isEnabled()) << "a cancel within the grace period";
    EXPECT_FALSE(sheet->softCard()->startButton()->isEnabled());

    advance(60s);
    EXPECT_FALSE(sheet->awarenessButton()->isEnabled()) << "the grace period is over";
    EXPECT_TRUE(sheet->activeHardCard()->isVisibleTo(sheet));

    // Past the end, before the blocker has settled the session: the idle card, and no way out.
    clock().advance(61s);
    sheet->refresh();
    EXPECT_FALSE(sheet->activeHardCard()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->idleHardCard()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->awarenessButton()->isEnabled());
    EXPECT_FALSE(sheet->idleHardCard()->slide()->isEnabled()) << "the mode is still hard";
}

TEST_F(TamsoModeWindowTest, TheAccentFollowsTheStreak)
{
    struct Case
    {
        const char *name;
        qint64 streak;
        QColor accent;
    };
    const Case cases[] = {
        {"no streak: the brand colour", 0, AppColors::brandPrimary()},
        {"two days: the first level", 2, AuraLevel::allLevels().first().glowColor()},
        {"a thousand days and more: the last level", 1500, AuraLevel::allLevels().last().glowColor()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MacAccountManager::MirroredAccount mirror;
        mirror.streak = c.streak;
        MacAccountManager::shared()->setMirrorForTesting(mirror);
        EXPECT_EQ(TamsoModeWindow::auraColor(), c.accent);
    }
}

TEST_F(TamsoModeWindowTest, SavingWritesTheSelectionAndShowsSavedForAWhile)
{
    blocker().setTokenBalance(10'000);
    blocker().activateSoft();
    SoftBlockConfig config = blocker().softConfig();
    config.openCount = 3;
    blocker().setSoftConfig(config);
    TamsoModeWindow *sheet = open();
    SoftBlockCard *card = sheet->softCard();
    EXPECT_FALSE(card->saveButton()->isVisibleTo(sheet)) << "nothing changed yet";

    // A window alone keeps the day's opens; the running session takes it at once.
    click(card->windowChips()[4]);
    ASSERT_TRUE(card->saveButton()->isVisibleTo(sheet));
    EXPECT_EQ(blocker().softConfig().windowMinutes, 15) << "nothing reaches the blocker before saving";
    click(card->saveButton());
    EXPECT_EQ(blocker().softConfig().windowMinutes, 30);
    EXPECT_EQ(blocker().softConfig().openCount, 3);
    EXPECT_EQ(blocker().currentMode(), FocusMode::soft);
    EXPECT_EQ(card->saveButton()->text(), QStringLiteral("saved!"));
    EXPECT_FALSE(card->saveButton()->isEnabled());

    // A new cost starts the doubling again; a second save keeps the mark until 1.8 s after it.
    advance(1s);
    click(card->costChips()[0]);
    EXPECT_EQ(sheet->model()->softCost(), 100);
    EXPECT_EQ(card->escalationHint()->text(), QStringLiteral("each open costs ×2 more: 100 → 200 → 400…"));
    sheet->model()->commitSoftSave();
    EXPECT_EQ(blocker().softConfig().costPerOpen, 100);
    EXPECT_EQ(blocker().softConfig().openCount, 0);
    advance(1700ms);
    EXPECT_TRUE(sheet->model()->softSaved());
    advance(100ms);
    EXPECT_FALSE(sheet->model()->softSaved());
    EXPECT_FALSE(card->saveButton()->isVisibleTo(sheet)) << "saved and unchanged: the button goes";

    // A cost the balance cannot afford is inert, and the custom cost stops at the cap.
    blocker().setTokenBalance(300);
    ASSERT_TRUE(card->costChips()[1]->isDimmed());
    click(card->costChips()[1]);
    EXPECT_EQ(sheet->model()->softCost(), 100);
    EXPECT_EQ(card->customCost()->maxValue(), 150);

    // Saved, and the window closed within the 1.8 s: shown again later, the mark has gone.
    click(card->windowChips()[2]);
    click(card->saveButton());
    ASSERT_TRUE(sheet->model()->softSaved());
    sheet->hide();
    advance(2s);
    sheet->show();
    EXPECT_FALSE(sheet->model()->softSaved());
    EXPECT_NE(card->saveButton()->text(), QStringLiteral("saved!"));
}

TEST_F(TamsoModeWindowTest, StartingAndEndingASoftSession)
{
    blocker().setTokenBalance(10'000);
    install({{kDiscord, QStringLiteral("Discord")},
             {kTelegram, QStringLiteral("Telegram")},
             {QStringLiteral("org.gnome.Calculator"), QStringLiteral("Calculator")}});
    SocialSelection::shared()->setBundleIds({kTelegram, kDiscord, kSlack});
    SocialSelection::shared()->setDomains({QStringLiteral("example-social.test")});
    SoftBlockConfig config = blocker().softConfig();
    config.blockedBundleIds = {kSlack};
    config.blockedAppNames = {{kSlack, QStringLiteral("Slack")}};
    config.blockedDomains = {QStringLiteral("kept.test")};
    blocker().setSoftConfig(config);

    TamsoModeWindow *sheet = open();
    EXPECT_EQ(sheet->softCard()->blockedSummary()->text(),
              QStringLiteral("blocks your social apps: 2 apps + %1 sites").arg(sheet->model()->blockedSiteCount()))
        << "tracked but not installed counts nowhere";
    click(sheet->softCard()->startButton());

    const SoftBlockConfig started = blocker().softConfig();
    EXPECT_EQ(blocker().currentMode(), FocusMode::soft);
    EXPECT_EQ(started.blockedBundleIds, (QSet<QString> {kTelegram, kDiscord}));
    EXPECT_EQ(started.blockedAppNames.value(kSlack), QStringLiteral("Slack")) << "names stay";
    EXPECT_TRUE(started.blockedCategories.contains(QStringLiteral("Social")));
    EXPECT_TRUE(started.blockedDomains.contains(QStringLiteral("kept.test")));
    EXPECT_TRUE(started.blockedDomains.contains(QStringLiteral("example-social.test")));
    EXPECT_FALSE(sheetOpen()) << "the sheet closes";

    // Opened again, the soft card ends the session, with its summary.
    open();
    click(view()->softCard()->endButton());
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
    scheduler().runPending();
    EXPECT_TRUE(summaries().softSummary());
    EXPECT_TRUE(sheetOpen()) << "ending keeps the sheet open";
}

TEST_F(TamsoModeWindowTest, TheSlideIsEnabledOnlyWhenAStartCanSucceed)
{
    struct Case
    {
        const char *name;
        std::function<void()> setUp;
        bool enabled;
    };
    const Case cases[] = {
        {"a balance of exactly the stake", [this] { blocker().setTokenBalance(500); }, true},
        {"one token less", [this] { blocker().setTokenBalance(499); }, false},
        {"a soft session does not stand in the way",
         [this] {
             blocker().setTokenBalance(500);
             blocker().activateSoft();
         },
         true},
        {"the linked balance is still on its way", [this] { link(std::nullopt); }, false},
        {"the linked balance has come", [this] { link(800); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        TamsoModeWindow *sheet = open();
        EXPECT_EQ(sheet->idleHardCard()->slide()->isEnabled(), c.enabled);
        sheet->dismiss();
        blocker().activateAwareness();
        MacAccountManager::shared()->setLinkedUidForTesting(std::nullopt);
        MacAccountManager::shared()->setMirrorForTesting(std::nullopt);
    }
}

TEST_F(TamsoModeWindowTest, TheCommitmentNamesStakeLengthAndPayout)
{
    struct Case
    {
        const char *name;
        qint64 stake;
        qint64 minutes;
        qint64 bonus;
        QStringList lines;
    };
    const Case cases[] = {
        {"two hours pay 35 %",
         500,
         120,
         35,
         {QStringLiteral("block your selected apps"), QStringLiteral("for 2h"),
          QStringLiteral("lock 500 tokens — gone if you release"),
          QStringLiteral("hold and earn 675 tokens (+35% bonus)")}},
        {"an odd length in hours and minutes, the payout truncated",
         1'234,
         90,
         20,
         {QStringLiteral("block your selected apps"), QStringLiteral("for 1h 30m"),
          QStringLiteral("lock 1\u00a0234 tokens — gone if you release"),
          QStringLiteral("hold and earn 1\u00a0480 tokens (+20% bonus)")}},
        {"linked: no bonus, the stake comes back",
         500,
         45,
         0,
         {QStringLiteral("block your selected apps"), QStringLiteral("for 45m"),
          QStringLiteral("lock 500 tokens — gone if you release"),
          QStringLiteral("hold to the end — your 500 tokens come back")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdleHardCard::commitLines(c.stake, c.minutes, c.bonus), c.lines);
    }
    const qint64 top = std::numeric_limits<qint64>::max();
    EXPECT_EQ(AppBlocker::hardPayout(top, 70), top) << "the payout stops at the largest number";

    const struct
    {
        qint64 minutes;
        qint64 bonus;
    } borders[]
        = {{30, 10}, {59, 10}, {60, 20}, {119, 20}, {120, 35}, {239, 35}, {240, 50}, {479, 50}, {480, 70}, {1440, 70}};
    for (const auto &b : borders)
        EXPECT_EQ(AppBlocker::hardBonusPercent(b.minutes), b.bonus) << b.minutes << " minutes";

    // The card reads the link when it draws: linked, no bonus whatever the length.
    blocker().setTokenBalance(5'000);
    TamsoModeWindow *sheet = open();
    EXPECT_EQ(sheet->idleHardCard()->slide()->bonusPercent(), 35);
    link(5'000);
    EXPECT_EQ(sheet->idleHardCard()->slide()->bonusPercent(), 0);
    EXPECT_EQ(sheet->idleHardCard()->shownCommitLines().last(),
              QStringLiteral("hold to the end — your 500 tokens come back"));
}

TEST_F(TamsoModeWindowTest, ARefusedStartKeepsTheSheetAndASuccessfulOneClosesItAMomentLater)
{
    blocker().setTokenBalance(600);
    install({{kTelegram, QStringLiteral("Telegram")}});
    SocialSelection::shared()->setBundleIds({kTelegram});
    TamsoModeWindow *sheet = open();
    SlideToLockControl *slide = sheet->idleHardCard()->slide();
    ASSERT_TRUE(slide->isEnabled());

    // The balance drops under the stake between drawing and sliding (a claim refunded elsewhere).
    blocker().setTokenBalance(400);
    slide->setEnabled(true);
    slideToTheEnd(slide);
    EXPECT_FALSE(blocker().hardSession());
    EXPECT_FALSE(slide->isConfirmed());
    EXPECT_TRUE(blocker().softConfig().blockedCategories.contains(QStringLiteral("Social")))
        << "the sites stay blocked-to-be either way";
    advance(1s);
    EXPECT_TRUE(sheetOpen()) << "no message, no close";

    blocker().setTokenBalance(600);
    slideToTheEnd(slide);
    ASSERT_TRUE(blocker().hardSession());
    EXPECT_EQ(blocker().hardSession()->stakedTokens, 500);
    EXPECT_EQ(blocker().hardSession()->blockedBundleIds, QSet<QString> {kTelegram});
    EXPECT_EQ(blocker().hardSession()->blockedAppNames.value(kTelegram), QStringLiteral("Telegram"));
    EXPECT_EQ(blocker().hardSession()->startDate.secsTo(blocker().hardSession()->endDate), 120 * 60);
    EXPECT_TRUE(sheet->activeHardCard()->isVisibleTo(sheet)) << "the running card shows during the wait";
    advance(599ms);
    EXPECT_TRUE(sheetOpen());
    advance(1ms);
    EXPECT_FALSE(sheetOpen());
}

TEST_F(TamsoModeWindowTest, TheRunningCardCountsDownAndOffersOneWayOut)
{
    HardBlockSession session;
    session.stakedTokens = 500;
    session.startDate = clock().now();
    session.endDate = session.startDate.addSecs(120 * 60);
    session.gracePeriodEnd = session.startDate.addSecs(60);
    session.blockedBundleIds = {kTelegram, kDiscord};

    struct Case
    {
        const char *name;
        qint64 secondsIn;
        bool settlesViaServer;
        QString remaining;
        QString stakeLine;
        bool offersCancel;
    };
    const Case cases[] = {
        {"in the grace period", 10, false, QStringLiteral("1:59:50"), QStringLiteral("500 staked · hold and earn 675"),
         true},
        {"an hour left", 3600, false, QStringLiteral("1:00:00"), QStringLiteral("500 staked · hold and earn 675"),
         false},
        {"under an hour", 3601, false, QStringLiteral("59:59"), QStringLiteral("500 staked · hold and earn 675"),
         false},
        {"past the end", 7300, false, QStringLiteral("0:00"), QStringLiteral("500 staked · hold and earn 675"), false},
        {"settled by the server: no bonus", 600, true, QStringLiteral("1:50:00"),
         QStringLiteral("500 staked · hold to get them back"), false},
    };
    const QDateTime start = clock().now();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clock().setNow(start.addSecs(c.secondsIn));
        session.settlesViaServer = c.settlesViaServer;
        const ActiveHardCard::Content content = ActiveHardCard::content(session, clock().now(), 7);
        EXPECT_EQ(content.remaining, c.remaining);
        EXPECT_EQ(content.stakeLine, c.stakeLine);
        EXPECT_EQ(content.blockedLine, QStringLiteral("2 apps + 7 sites blocked"));
        EXPECT_EQ(content.offersCancel, c.offersCancel);
        EXPECT_EQ(content.surrenderText, QStringLiteral("surrender — lose 500 tokens"));
    }

    // The payout follows how the session settles, not the link of the moment.
    clock().setNow(start);
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(blocker().activateHard({}, {}, 500, 120));
    link(3'000);
    TamsoModeWindow *sheet = open();
    ActiveHardCard *card = sheet->activeHardCard();
    EXPECT_EQ(card->shown().stakeLine, QStringLiteral("500 staked · hold and earn 675"));

    // The cancel goes by itself when the grace period ends with the sheet open.
    EXPECT_TRUE(card->cancelButton()->isVisibleTo(sheet));
    advance(59s);
    EXPECT_TRUE(card->cancelButton()->isVisibleTo(sheet));
    EXPECT_EQ(card->shown().remaining, QStringLiteral("1:59:01"));
    advance(1s);
    EXPECT_FALSE(card->cancelButton()->isVisibleTo(sheet));
    EXPECT_TRUE(card->surrenderButton()->isVisibleTo(sheet));
}

TEST_F(TamsoModeWindowTest, CancelWithinTheGracePeriodRefundsAndShowsTheIdleCard)
{
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(blocker().activateHard({}, {}, 500, 120));
    TamsoModeWindow *sheet = open();
    click(sheet->activeHardCard()->cancelButton());
    EXPECT_FALSE(blocker().hardSession());
    EXPECT_EQ(blocker().tokenBalance(), 1'000);
    EXPECT_TRUE(sheet->idleHardCard()->isVisibleTo(sheet));
    scheduler().runPending();
    EXPECT_FALSE(summaries().surrenderSummary()) << "a cancel shows no summary";
}

TEST_F(TamsoModeWindowTest, SurrenderOpensTheRitualOverTheSheet)
{
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(blocker().activateHard({}, {}, 500, 120));
    advance(2min);
    TamsoModeWindow *sheet = open();
    click(sheet->activeHardCard()->surrenderButton());
    ASSERT_TRUE(sheet->showSurrenderConfirm());
    Sheet *ritual = sheet->surrenderSheet();
    EXPECT_EQ(ritual->sheetSize(), QSize(440, 560));
    EXPECT_TRUE(ritual->isVisible());
    EXPECT_EQ(sheets()->currentSheet(), m_sheet) << "the focus-mode sheet stays beneath";

    // Closed without confirming: the session runs on, the card is unchanged.
    auto *view = qobject_cast<SurrenderRitualView *>(ritual->content());
    ASSERT_TRUE(view);
    advance(20s);
    click(view->waitButton());
    EXPECT_FALSE(sheet->showSurrenderConfirm());
    EXPECT_TRUE(blocker().hardSession());
    EXPECT_TRUE(sheet->activeHardCard()->isVisibleTo(sheet));
}

TEST_F(TamsoModeWindowTest, AnEndedHardSessionMakesWayForItsSummary)
{
    // The ritual's hold ends the session: the sheet goes, the summary has the window to itself.
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(blocker().activateHard({}, {}, 500, 120));
    advance(2min);
    TamsoModeWindow *sheet = open();
    click(sheet->activeHardCard()->surrenderButton());
    ASSERT_TRUE(sheet->surrenderSheet());
    EXPECT_FALSE(sheet->scrollArea()->isVisible()) << "only the ritual shows over the sheet";
    blocker().surrenderHard();
    scheduler().runPending();
    ASSERT_TRUE(summaries().surrenderSummary());
    EXPECT_FALSE(sheetOpen());

    // A session that runs out while the sheet is open does the same.
    summaries().setSurrenderSummary(std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(blocker().activateHard({}, {}, 500, 30));
    open();
    ASSERT_TRUE(sheetOpen());
    advance(31min);
    scheduler().runPending();
    ASSERT_TRUE(summaries().hardSummary());
    EXPECT_FALSE(sheetOpen());
}

TEST_F(TamsoModeWindowTest, TheSheetComesBackWhenTheRitualIsLeft)
{
    blocker().setTokenBalance(1'000);
    ASSERT_TRUE(blocker().activateHard({}, {}, 500, 120));
    advance(2min);
    TamsoModeWindow *sheet = open();
    click(sheet->activeHardCard()->surrenderButton());
    sheet->surrenderSheet()->dismiss();
    EXPECT_TRUE(sheet->scrollArea()->isVisible());
    EXPECT_TRUE(sheetOpen());
}

TEST_F(TamsoModeWindowTest, NothingOfAClosedSheetRunsLater)
{
    blocker().setTokenBalance(1'000);
    // The engine and the outbox keep timers of their own; only what the sheet adds matters here.
    scheduler().runPending();
    const int engineTasks = scheduler().pendingCount();
    TamsoModeWindow *sheet = open();
    sheet->model()->commitSoftSave();
    slideToTheEnd(sheet->idleHardCard()->slide());
    ASSERT_TRUE(blocker().hardSession());
    // The "saved!" mark, the close after the start, the one-second refresh and the custom cost's
    // second try at the focus are waiting.
    EXPECT_GT(scheduler().pendingCount(), engineTasks + 4);
    click(sheet->closeButton());
    EXPECT_FALSE(sheetOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_sheet);
    // The turn's own work (the defaults reaching the disk) is due at once; it is not the sheet's.
    scheduler().runPending();
    EXPECT_EQ(scheduler().pendingCount(), engineTasks + 1) << "only the session's own end timer";
    advance(2s);
    EXPECT_TRUE(blocker().hardSession());
}

TEST_F(TamsoModeWindowTest, TheDashboardPillOpensTheSheetOnce)
{
    // The first day's tutorial holds the pill back until its claim step.
    MacWelcomeDialogManager::shared()->complete();
    DashboardView page(nullptr, &blocker(), {});
    page.resize(800, 600);
    page.setParent(window());
    page.show();
    MacFocusModePill *pill = page.focusModePill();
    settleLayouts();
    QTest::mouseClick(pill, Qt::LeftButton, {}, pill->pillRect().center().toPoint());
    ASSERT_TRUE(page.showTamsoMode());
    Sheet *first = sheets()->currentSheet();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sheetSize(), QSize(480, 680));
    EXPECT_FALSE(first->showsCloseButton()) << "the sheet's header has its own";
    EXPECT_TRUE(qobject_cast<TamsoModeWindow *>(first->content()));

    QTest::mouseClick(pill, Qt::LeftButton, {}, pill->pillRect().center().toPoint());
    EXPECT_EQ(sheets()->currentSheet(), first);
    EXPECT_TRUE(sheets()->queuedSheets().isEmpty());

    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(page.showTamsoMode());
}

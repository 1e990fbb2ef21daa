#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Dashboard/DashboardView.h"
#include "TamsoMac/Views/Focus/SessionSummarySheet.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Shell/MainWindowSidebar.h"
#include "TamsoMac/Views/Social/MacLinkAccountView.h"
#include "TestEnvironment.h"

using Step = MacWelcomeDialogManager::Step;

class MainWindowTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        m_window.reset();
        TamsoTest::TearDown();
    }

    MainWindow *window()
    {
        if (!m_window) {
            m_window = std::make_unique<MainWindow>();
            m_window->resize(960, 800);
            m_window->show();
        }
        return m_window.get();
    }

    void click(SidebarItem item) { QTest::mouseClick(window()->sidebar()->rowButton(item), Qt::LeftButton); }
    Sheet *currentSheet() { return SheetHost::of(window())->currentSheet(); }
    QString pageName() { return window()->currentPage()->objectName(); }

    // The tutorial done, so the sidebar moves freely.
    void finishTutorial() { MacWelcomeDialogManager::shared()->complete(); }

    void setStreak(qint64 streak)
    {
        MacAccountManager::MirroredAccount mirror;
        mirror.streak = streak;
        MacAccountManager::shared()->setMirrorForTesting(mirror);
    }

    std::unique_ptr<MainWindow> m_window;
};

TEST_F(MainWindowTest, TheTutorialLockHoldsUntilTheClaimStep)
{
    struct Case
    {
        const char *name;
        bool active;
        Step step;
        bool locked;
    };
    const Case cases[] = {
        {"the welcome locks", true, Step::welcome, true},
        {"the mood demo locks", true, Step::moodDemo, true},
        {"the tokens step locks", true, Step::tokensExplained, true},
        {"the swipe prompt locks", true, Step::swipePrompt, true},
        {"the claim prompt frees the sidebar", true, Step::claimPrompt, false},
        {"done frees the sidebar", true, Step::done, false},
        {"an inactive tutorial never locks", false, Step::welcome, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindow::isWelcomeTutorialLock(c.active, c.step), c.locked);
    }

    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    ASSERT_TRUE(tutorial->isActive());
    click(SidebarItem::charts);
    EXPECT_EQ(window()->selectedItem(), SidebarItem::dashboard);
    EXPECT_EQ(pageName(), QStringLiteral("DashboardView"));
    EXPECT_EQ(tutorial->temporaryMessage(), MacWelcomeDialogManager::blockedTapFriendlyPhrases().at(0));
    click(SidebarItem::settings);
    EXPECT_EQ(tutorial->temporaryMessage(), MacWelcomeDialogManager::blockedTapFriendlyPhrases().at(1));
    click(SidebarItem::dashboard);
    EXPECT_EQ(tutorial->blockedTapCount(), 2) << "choosing the section already shown is no tap to answer";

    tutorial->didCompleteClaim();
    click(SidebarItem::charts);
    EXPECT_EQ(window()->selectedItem(), SidebarItem::charts);
    EXPECT_EQ(pageName(), QStringLiteral("ChartsView"));
}

TEST_F(MainWindowTest, TheDashboardsOpenUsageSelectsTheStatisticsEvenDuringTheTutorial)
{
    // The sidebar is locked, but the dashboard's own action is not: the dashboard withholds it
    // itself while the tutorial wants the user there.
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    ASSERT_TRUE(window()->isWelcomeTutorialLock());
    QPointer<QWidget> dashboard = window()->currentPage();
    ASSERT_TRUE(qobject_cast<DashboardView *>(dashboard.data()));
    // The page asks from inside itself, as its button would.
    qobject_cast<DashboardView *>(dashboard.data())->onOpenUsage()();
    EXPECT_EQ(window()->selectedItem(), SidebarItem::charts);
    EXPECT_EQ(pageName(), QStringLiteral("ChartsView"));
    EXPECT_EQ(tutorial->blockedTapCount(), 0);
    // The page that asked outlives its own callback, out of sight, and goes on the next turn.
    ASSERT_TRUE(dashboard);
    EXPECT_FALSE(dashboard->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dashboard);
}

TEST_F(MainWindowTest, SocialSectionsFollowTheLink)
{
    finishTutorial();
    struct Case
    {
        SidebarItem item;
        QString icon;
        QString title;
        QString subtitle;
        QString linkedPage;
    };
    const Case cases[] = {
        {SidebarItem::challenges, QStringLiteral("trophy.fill"), QStringLiteral("challenges"),
         QStringLiteral("bet tokens with friends — whoever scrolls less wins the pot."),
         QStringLiteral("MacChallengesView")},
        {SidebarItem::friends, QStringLiteral("person.2.fill"), QStringLiteral("friends"),
         QStringLiteral("add friends and keep each other accountable."), QStringLiteral("MacFriendsView")},
        {SidebarItem::leaderboard, QStringLiteral("crown.fill"), QStringLiteral("leaderboard"),
         QStringLiteral("see who's on top this week."), QStringLiteral("MacLeaderboardView")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(rawValue(c.item).toStdString());
        MacAccountManager::shared()->setLinkedUidForTesting(std::nullopt);
        click(c.item);
        auto *card = qobject_cast<MacLinkAccountView *>(window()->currentPage());
        ASSERT_TRUE(card);
        EXPECT_EQ(card->icon(), c.icon);
        EXPECT_EQ(card->title(), c.title);
        EXPECT_EQ(card->subtitle(), c.subtitle);
        EXPECT_EQ(card->auraColor(), AppColors::brandPrimary());

        QTest::mouseClick(card->connectButton(), Qt::LeftButton);
        ASSERT_TRUE(currentSheet());
        EXPECT_EQ(currentSheet()->sheetSize(), QSize(460, 640));
        EXPECT_TRUE(window()->showQRPairing());

        // The pairing signs in; the open section turns into its page without being chosen again.
        MacAccountManager::shared()->setLinkedUidForTesting(QStringLiteral("uid-1"));
        EXPECT_EQ(pageName(), c.linkedPage);
        currentSheet()->dismiss();
        EXPECT_FALSE(window()->showQRPairing());

        // Unlinking while the page shows brings the link card back at once.
        MacAccountManager::shared()->setLinkedUidForTesting(std::nullopt);
        EXPECT_NE(qobject_cast<MacLinkAccountView *>(window()->currentPage()), nullptr);
    }
}

TEST_F(MainWindowTest, TheAuraTintsTheHeaderAndTheBackground)
{
    finishTutorial();
    EXPECT_EQ(window()->auraColor(), AppColors::brandPrimary());
    EXPECT_FALSE(window()->sidebar()->auraButton()->isVisible()) << "no aura below one day";
    EXPECT_EQ(window()->background()->colors(), AuraLevel::blobColorsForBackground(std::nullopt));

    setStreak(1);
    const AuraLevel dust = AuraLevel::allLevels().at(0);
    EXPECT_EQ(window()->auraColor(), dust.glowColor());
    ASSERT_TRUE(window()->sidebar()->auraButton()->isVisible());
    EXPECT_EQ(window()->sidebar()->auraButton()->text(), QStringLiteral("Dust"));

    QTest::mouseClick(window()->sidebar()->auraButton(), Qt::LeftButton);
    ASSERT_TRUE(currentSheet());
    EXPECT_EQ(currentSheet()->sheetSize(), QSize(520, 720));
    EXPECT_TRUE(window()->showAuraInfo());
    QTest::keyClick(currentSheet(), Qt::Key_Escape);
    EXPECT_FALSE(window()->showAuraInfo());

    EXPECT_FALSE(window()->grab().toImage().isNull());
}

TEST_F(MainWindowTest, SummariesOpenTheirSheetsOneAfterAnother)
{
    finishTutorial();
    click(SidebarItem::settings);
    SessionSummaryWindowManager *summaries = SessionSummaryWindowManager::shared();
    summaries->showHard(HardCompleteSummary {});
    summaries->showSoft(SoftSessionSummary {});
    scheduler().runPending();

    ASSERT_TRUE(currentSheet());
    EXPECT_EQ(currentSheet()->sheetSize(), QSize(460, 720));
    EXPECT_EQ(currentSheet()->content()->objectName(), QStringLiteral("MacHardCompleteSheet"));
    EXPECT_EQ(SheetHost::of(window())->queuedSheets().size(), 1) << "the soft summary waits its turn";

    EXPECT_FALSE(currentSheet()->showsCloseButton()) << "each summary has its own";
    auto *summary = qobject_cast<SessionSummarySheet *>(currentSheet()->content());
    ASSERT_TRUE(summary);
    QTest::mouseClick(summary->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(summaries->hardSummary()) << "closing the sheet clears the summary";
    ASSERT_TRUE(currentSheet());
    EXPECT_EQ(currentSheet()->content()->objectName(), QStringLiteral("MacSoftSessionSummarySheet"));

    // The summary cleared elsewhere takes its sheet along.
    summaries->setSoftSummary(std::nullopt);
    EXPECT_FALSE(currentSheet());
    EXPECT_EQ(window()->selectedItem(), SidebarItem::settings);
}

TEST_F(MainWindowTest, ANewerSummaryReplacesItsSheet)
{
    finishTutorial();
    SessionSummaryWindowManager *summaries = SessionSummaryWindowManager::shared();
    summaries->showSurrender(HardSurrenderSummary {});
    scheduler().runPending();
    Sheet *first = currentSheet();
    ASSERT_TRUE(first);
    summaries->showSurrender(HardSurrenderSummary {});
    scheduler().runPending();
    ASSERT_TRUE(currentSheet());
    EXPECT_NE(currentSheet(), first);
    EXPECT_TRUE(summaries->surrenderSummary()) << "the replaced sheet clears nothing";
    EXPECT_TRUE(SheetHost::of(window())->queuedSheets().isEmpty());
}

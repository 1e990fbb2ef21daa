#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QScopeGuard>
#include <QSystemTrayIcon>

#include "TamsoMac/App/MenuBarExtra.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/TabularDigits.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Shell/MenuBarView.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;
using FocusRow = MenuBarView::FocusRow;

class MenuBarPanelTest : public TamsoTest
{
protected:
    HardBlockSession sessionFrom(const QDateTime &start, qint64 minutes)
    {
        HardBlockSession session;
        session.startDate = start;
        session.gracePeriodEnd = start.addSecs(60);
        session.endDate = start.addSecs(minutes * 60);
        return session;
    }
};

TEST_F(MenuBarPanelTest, FocusRowAndQuitByModeAndSession)
{
    const QDateTime now = clock().now();
    struct Case
    {
        const char *name;
        FocusMode mode;
        std::optional<HardBlockSession> session;
        FocusRow row;
        QString text;
        bool showsQuit;
    };
    const Case cases[] = {
        {"awareness: no focus row, quit offered", FocusMode::awareness, std::nullopt, FocusRow::none, {}, true},
        {"soft: soft block active, quit offered", FocusMode::soft, std::nullopt, FocusRow::soft,
         QStringLiteral("soft block active"), true},
        {"hard inside the grace period: the time left, no quit", FocusMode::hard, sessionFrom(now.addSecs(-10), 60),
         FocusRow::hard, QStringLiteral("hard block — 59:50"), false},
        {"hard past the grace period: the time left, no quit", FocusMode::hard, sessionFrom(now.addSecs(-3600), 125),
         FocusRow::hard, QStringLiteral("hard block — 1:05:00"), false},
        {"hard not started yet: no row, quit offered",
         FocusMode::hard,
         sessionFrom(now.addSecs(30), 60),
         FocusRow::none,
         {},
         true},
        {"hard whose end has passed: no row, quit offered",
         FocusMode::hard,
         sessionFrom(now.addSecs(-3601), 60),
         FocusRow::none,
         {},
         true},
        {"hard at its very end: no row",
         FocusMode::hard,
         sessionFrom(now.addSecs(-3600), 60),
         FocusRow::none,
         {},
         true},
        {"hard with no session recorded: no row", FocusMode::hard, std::nullopt, FocusRow::none, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MenuBarView::Content content = MenuBarView::content(0, c.mode, c.session, 0, 0, now);
        EXPECT_EQ(content.focusRow, c.row);
        EXPECT_EQ(content.focusText, c.text);
        EXPECT_EQ(content.showsQuit, c.showsQuit);
    }
}

TEST_F(MenuBarPanelTest, StreakAndBalanceFigures)
{
    const QDateTime now = clock().now();
    const MenuBarView::Content none = MenuBarView::content(30, FocusMode::awareness, std::nullopt, 0, 0, now);
    EXPECT_EQ(none.socialTime, QStringLiteral("<1m"));
    EXPECT_EQ(none.streakSymbol, QStringLiteral("flame"));
    EXPECT_FALSE(none.streakLit);
    EXPECT_EQ(none.streakText, QStringLiteral("0"));
    EXPECT_FALSE(none.balanceLit);
    EXPECT_EQ(none.balanceText, QStringLiteral("0")) << "a balance of 0 dims the icon, not the number";
    EXPECT_EQ(none.auraColor, AppColors::brandPrimary());

    const MenuBarView::Content some = MenuBarView::content(5400, FocusMode::awareness, std::nullopt, 1, 12345, now);
    EXPECT_EQ(some.socialTime, QStringLiteral("1h 30m"));
    EXPECT_EQ(some.streakSymbol, QStringLiteral("flame.fill"));
    EXPECT_TRUE(some.streakLit);
    EXPECT_EQ(some.auraColor, AuraLevel::allLevels().at(0).glowColor());
    EXPECT_TRUE(some.balanceLit);
    EXPECT_EQ(some.balanceText, QStringLiteral("12\u00A0345"));
}

TEST_F(MenuBarPanelTest, TheOpenPanelHidesQuitDuringAHardSession)
{
    AppBlocker *blocker = AppBlocker::shared();
    blocker->setTokenBalance(500);
    int quits = 0;
    MenuBarView panel({}, [&quits] { ++quits; });
    panel.show();
    EXPECT_TRUE(panel.quitButton()->isVisible());
    EXPECT_EQ(panel.shownContent().balanceText, QStringLiteral("500"));

    ASSERT_TRUE(blocker->activateHard({}, {}, 100, 60));
    EXPECT_FALSE(panel.quitButton()->isVisible()) << "the panel follows the blocker while open";
    EXPECT_EQ(panel.shownContent().focusRow, FocusRow::hard);
    EXPECT_EQ(panel.width(), 240);
    EXPECT_FALSE(panel.grab().toImage().isNull());
}

TEST_F(MenuBarPanelTest, TheTrayMenuHidesQuitDuringAHardSessionAsThePanelDoes)
{
    AppBlocker *blocker = AppBlocker::shared();
    blocker->setTokenBalance(500);
    MenuBarExtra extra({}, {});
    QMenu *menu = extra.trayIcon()->contextMenu();
    ASSERT_TRUE(menu);
    const auto quitShown = [menu] {
        // What the tray asks for just before it shows the menu.
        emit menu->aboutToShow();
        for (const QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("quit"))
                return action->isVisible();
        }
        ADD_FAILURE() << "no quit entry";
        return false;
    };
    EXPECT_TRUE(quitShown());

    ASSERT_TRUE(blocker->activateHard({}, {}, 100, 60));
    EXPECT_FALSE(quitShown()) << "within the grace period too, as in the panel";
    clock().advance(30min);
    EXPECT_FALSE(quitShown());
    // Past the planned end, before the blocker has closed the session: quit is offered again.
    clock().advance(31min);
    EXPECT_TRUE(quitShown());
}

TEST_F(MenuBarPanelTest, PanelSitsAtTheTrayIconOrInTheTopRightCorner)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize panel(240, 300);
    struct Case
    {
        const char *name;
        QRect tray;
        QPoint expected;
    };
    const Case cases[] = {
        {"below an icon in a top tray, centred on it", QRect(1000, 0, 24, 24), QPoint(892, 28)},
        {"kept on the screen at the right edge", QRect(1896, 0, 24, 24), QPoint(1680, 28)},
        {"above an icon in a bottom tray", QRect(100, 1056, 24, 24), QPoint(0, 752)},
        {"the top-right corner when the tray gives no place", QRect(), QPoint(1672, 8)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuBarExtra::panelPosition(c.tray, panel, screen), c.expected);
    }
}

TEST_F(MenuBarPanelTest, FiguresKeepTheirWidthWhateverTheDigits)
{
    // The font's digits differ in width; the panel's figures must not, or they jitter as they change.
    const QList<int> fonts = registerFonts();
    const auto unregister = qScopeGuard([&fonts] {
        for (int id : fonts)
            QFontDatabase::removeApplicationFont(id);
    });
    const QFont font = appFont(QStringLiteral("Outfit-Bold"), 14);
    ASSERT_LT(QFontMetricsF(font).horizontalAdvance(QStringLiteral("111")),
              QFontMetricsF(font).horizontalAdvance(QStringLiteral("888")));
    AppBlocker *blocker = AppBlocker::shared();
    MenuBarView panel({}, {});
    const auto widthOf = [&panel](const char *name) {
        return panel.findChild<QWidget *>(QString::fromLatin1(name))->sizeHint().width();
    };
    blocker->setTokenBalance(111);
    const int narrow = widthOf("balanceValue");
    blocker->setTokenBalance(888);
    EXPECT_EQ(panel.shownContent().balanceText, QStringLiteral("888"));
    EXPECT_EQ(widthOf("balanceValue"), narrow);
    EXPECT_EQ(TabularDigits::width(QFontMetricsF(font), QStringLiteral("1h 11m")),
              TabularDigits::width(QFontMetricsF(font), QStringLiteral("8h 08m")));
}

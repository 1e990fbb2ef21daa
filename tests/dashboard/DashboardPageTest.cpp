#include <QCoreApplication>

#include "TamsoMac/Components/GlassSegmentedPicker.h"
#include "TamsoMac/Components/MacSwipeRightHintChevrons.h"
#include "TamsoMac/Components/MainGlassCardMac.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Dashboard/BalanceChartSection.h"
#include "TamsoMac/Views/Dashboard/BalanceHistoryChart.h"
#include "TamsoMac/Views/Dashboard/CardSwitchLayer.h"
#include "TamsoMac/Views/Dashboard/DailyClaim.h"
#include "TamsoMac/Views/Dashboard/DashboardView.h"
#include "TamsoMac/Views/Dashboard/MacBalanceView.h"
#include "TamsoMac/Views/Dashboard/MacTransactionRow.h"
#include "TestEnvironment.h"
#include "platform/UserDefaults.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using TxType = MacTokenTransaction::TxType;

class DashboardPageTest : public TamsoTest
{
protected:
    MacTokenTransaction entry(int minutesAgo, qint64 amount, TxType type, const QString &category = u"tamso"_s,
                              std::optional<QString> uid = std::nullopt, const QString &description = u"x"_s)
    {
        MacTokenTransaction t;
        t.id = QUuid::createUuid();
        t.date = clock().now().addSecs(-60 * minutesAgo);
        t.amount = amount;
        t.type = type;
        t.category = category;
        t.uid = std::move(uid);
        t.description = description;
        return t;
    }
};

TEST_F(DashboardPageTest, FiguresOfTheCards)
{
    EXPECT_EQ(DashboardView::freeShare(0), 1.0);
    EXPECT_DOUBLE_EQ(DashboardView::freeShare(720 * 60), 0.5);
    EXPECT_EQ(DashboardView::freeShare(1440 * 60), 0.0);
    EXPECT_EQ(DashboardView::freeShare(1500 * 60), 0.0);
    EXPECT_EQ(DashboardView::yesterdayFreeProgress(std::nullopt), 1.0);

    EXPECT_EQ(DashboardView::timeText(0), u"<1m"_s) << "never 0m";
    EXPECT_EQ(DashboardView::timeText(75 * 60), u"1h 15m"_s);

    EXPECT_EQ(DashboardView::macDeductionTimeText(59), u"0m"_s);
    EXPECT_EQ(DashboardView::macDeductionTimeText(45 * 60), u"45m"_s);
    EXPECT_EQ(DashboardView::macDeductionTimeText(75 * 60), u"1h 15m"_s);

    EXPECT_EQ(DashboardView::auraColor(0), AppColors::brandPrimary());
    EXPECT_EQ(DashboardView::auraColor(7), AuraLevel::getCurrentLevel(7)->glowColor());
}

TEST_F(DashboardPageTest, TheClaimIsWorkedOutOnEveryShowAndWhenTheDayChangesOnScreen)
{
    const QString telegram = u"ru.keepcoder.Telegram"_s;
    if (!SocialSelection::shared()->bundleIds().contains(telegram))
        SocialSelection::shared()->toggleApp(telegram);
    UsageStore().save({{telegram, u"Telegram"_s, 3599, u"2026-03-09"_s}}, u"2026-03-09"_s);
    UsageStore().save({{telegram, u"Telegram"_s, 600, u"2026-03-10"_s}}, u"2026-03-10"_s);
    clock().setNow(QDateTime(QDate(2026, 3, 10), QTime(23, 58)));

    DashboardView view(ScreenTimeTracker::shared(), AppBlocker::shared(), [] {});
    view.resize(900, 700);
    view.show();
    EXPECT_EQ(view.claim()->shownDay(), u"2026-03-09"_s);
    EXPECT_EQ(view.claim()->unclaimedTotal(), 1381);

    // Closed before midnight, opened again the next evening: the new yesterday is offered.
    view.hide();
    clock().setNow(QDateTime(QDate(2026, 3, 11), QTime(23, 59, 50)));
    view.show();
    EXPECT_EQ(view.claim()->shownDay(), u"2026-03-10"_s);
    EXPECT_EQ(view.claim()->unclaimedTotal(), 1430);

    // Left on screen across midnight: worked out again for the day that just ended.
    advance(15s);
    EXPECT_EQ(view.claim()->shownDay(), u"2026-03-11"_s);
    EXPECT_EQ(view.claim()->unclaimedTotal(), 0);
}

TEST_F(DashboardPageTest, DragsPageOnlyBeyondFortyPoints)
{
    MacWelcomeDialogManager::shared()->complete();
    DashboardView page(nullptr, nullptr, {});
    page.dragEnded(40);
    EXPECT_EQ(page.dayIndex(), 0);
    page.dragEnded(41);
    EXPECT_EQ(page.dayIndex(), 1);
    page.dragEnded(-40);
    EXPECT_EQ(page.dayIndex(), 1);
    page.dragEnded(-41);
    EXPECT_EQ(page.dayIndex(), 0);
    page.pageDotClicked(1);
    EXPECT_EQ(page.dayIndex(), 1);
}

TEST_F(DashboardPageTest, CardsSlideOnASpringWhenTheShownPageChanges)
{
    MacWelcomeDialogManager::shared()->complete();
    DashboardView page(nullptr, nullptr, {});
    page.setDayIndex(1);
    auto *layer = page.findChild<CardSwitchLayer *>();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isRunning()) << "a page off screen just changes";

    page.resize(900, 700);
    page.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    page.setDayIndex(0);
    ASSERT_TRUE(layer->isRunning());
    advance(100ms);
    EXPECT_GT(layer->progress(), 0.3);
    EXPECT_LT(layer->progress(), 1.0);
    advance(1s);
    EXPECT_FALSE(layer->isRunning());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<MainGlassCardMac *> cards = page.findChildren<MainGlassCardMac *>();
    ASSERT_EQ(cards.size(), 1) << "the card that left is gone";
    EXPECT_TRUE(cards.constFirst()->isVisible()) << "the card that came in takes clicks again";

    // Today's card leaves by the trailing edge as yesterday's comes in from the leading one.
    EXPECT_EQ(CardSwitchLayer::outgoing(0, 1).offset, 0);
    EXPECT_EQ(CardSwitchLayer::outgoing(1, 1).offset, 1);
    EXPECT_EQ(CardSwitchLayer::incoming(0, 1).offset, -1);
    EXPECT_EQ(CardSwitchLayer::incoming(0, 1).opacity, 0);
    EXPECT_EQ(CardSwitchLayer::outgoing(1.05, 1).opacity, 0) << "an overshoot never inverts the fade";
}

TEST_F(DashboardPageTest, TheTutorialWithholdsActionsUntilItsClaimStep)
{
    UserDefaults::standard()->set(MacWelcomeDialogManager::firstUseDateKey, clock().now());
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    ASSERT_TRUE(tutorial->isActive());
    DashboardView page(nullptr, nullptr, [] { FAIL() << "the usage page opened during the lock"; });

    // Before the swipe prompt: dragging and the other dot only answer with a phrase.
    page.dragEnded(100);
    page.pageDotClicked(1);
    EXPECT_EQ(page.dayIndex(), 0);
    EXPECT_EQ(tutorial->earlySwipeCount(), 2);
    page.chevronClicked();
    page.setShowBalance(true);
    EXPECT_TRUE(page.isWelcomeTutorialLock());

    while (tutorial->currentStep() != MacWelcomeDialogManager::Step::swipePrompt)
        tutorial->advance();
    page.dragEnded(-100);
    EXPECT_EQ(tutorial->wrongActionCount(), 1);
    page.dragEnded(100);
    EXPECT_EQ(page.dayIndex(), 1);
    EXPECT_EQ(tutorial->currentStep(), MacWelcomeDialogManager::Step::claimPrompt);
    EXPECT_FALSE(page.isWelcomeTutorialLock());
}

TEST_F(DashboardPageTest, TheSwipeHintLiesAtTheCardsLeadingEdgeClearOfTodaysFigure)
{
    UserDefaults::standard()->set(MacWelcomeDialogManager::firstUseDateKey, clock().now());
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    ASSERT_TRUE(tutorial->isActive());
    while (tutorial->currentStep() != MacWelcomeDialogManager::Step::swipePrompt)
        tutorial->advance();
    DashboardView page(ScreenTimeTracker::shared(), AppBlocker::shared(), [] {});
    // The main window's page at its smallest and at a full-screen width.
    for (const QSize size : {QSize(750, 640), QSize(1700, 1000)}) {
        SCOPED_TRACE(size.width());
        page.resize(size);
        page.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        MacSwipeRightHintChevrons *hint = page.swipeHint();
        ASSERT_NE(hint, nullptr);
        QWidget *pager = page.cardPager();
        QRect figure;
        for (const QString &name : {u"todayTime"_s, u"todayCaption"_s}) {
            auto *label = pager->findChild<QWidget *>(name);
            ASSERT_NE(label, nullptr) << name.toStdString();
            figure |= QRect(label->mapTo(pager, QPoint(0, 0)), label->size());
        }

        // The row of chevrons as it slides: 10 points into the card at rest, then 20 points on.
        using Hint = MacSwipeRightHintChevrons;
        const int rowWidth = 3 * Hint::chevronSize + 2 * Hint::spacing;
        const int rowLeft = hint->x() + (hint->width() - rowWidth) / 2;
        EXPECT_EQ(rowLeft, 10);
        const QRect swept(rowLeft + int(Hint::restOffset), hint->geometry().top(),
                          rowWidth + int(Hint::driftOffset - Hint::restOffset), hint->height());
        EXPECT_FALSE(swept.intersects(figure)) << "over the figure";
        EXPECT_TRUE(pager->rect().contains(swept)) << "off the card";
    }
}

TEST_F(DashboardPageTest, TransactionsListedNewestFirstForTheLinkState)
{
    const QList<MacTokenTransaction> ledger = {
        entry(50, 1440, TxType::earned),
        entry(40, -120, TxType::spent, u"mac_unlock"_s, u"u1"_s, u"Unlocked: Telegram"_s),
        entry(30, 300, TxType::earned, u"tamso"_s, u"u1"_s),
        entry(20, 50, TxType::refund, u"refund"_s, u"u1"_s),
        entry(10, -5, TxType::spent, u"mac_unlock"_s, u"u2"_s),
    };
    const auto amounts = [](const QList<MacTokenTransaction> &list) {
        QList<qint64> result;
        for (const MacTokenTransaction &t : list)
            result.append(t.amount);
        return result;
    };
    EXPECT_EQ(amounts(MacBalanceView::sortedTransactions(ledger, std::nullopt, std::nullopt)), QList<qint64> {1440});

    MacAccountManager::MirroredAccount mirror;
    mirror.transactions = {entry(45, 700, TxType::bonus, u"bonus"_s), entry(20, -9, TxType::spent, u"mac_unlock"_s),
                           entry(5, 10, TxType::earned)};
    EXPECT_EQ(amounts(MacBalanceView::sortedTransactions(ledger, u"u1"_s, mirror)),
              (QList<qint64> {10, 50, -120, 700}));
    EXPECT_EQ(amounts(MacBalanceView::sortedTransactions(ledger, u"u1"_s, std::nullopt)), (QList<qint64> {50, -120}));

    EXPECT_EQ(MacTransactionRow::amountText(1440), u"+1440"_s);
    EXPECT_EQ(MacTransactionRow::amountText(-120), u"-120"_s);
    EXPECT_EQ(MacTransactionRow::amountText(0), u"0"_s);
    EXPECT_EQ(MacTransactionRow::localizedDescription(u"Unlocked: Telegram"_s).toLower(), u"unlocked: telegram"_s);
    EXPECT_EQ(MacTransactionRow::localizedCategory(u"mac_whatever"_s), u"mac_whatever"_s);
}

TEST_F(DashboardPageTest, BalancePickerShowsThePeriodOnTheChart)
{
    MacBalanceView view(AppBlocker::shared());
    view.setSelectedPeriod(BalanceChart::BalancePeriod::year);
    EXPECT_EQ(view.chartSection()->picker()->selection().toInt(), static_cast<int>(BalanceChart::BalancePeriod::year));
}

TEST_F(DashboardPageTest, BalanceDigitsRollFromTheNumberShownToTheNewOne)
{
    AppBlocker *blocker = AppBlocker::shared();
    blocker->setTokenBalance(1440);
    MacBalanceView view(blocker);
    view.resize(520, 720);
    view.show();
    EXPECT_EQ(view.fromBalance(), 0) << "the sheet opens rolling up from 0";
    EXPECT_EQ(view.targetBalance(), 1440);
    advance(150ms);
    EXPECT_GT(view.rollProgress(), 0.0);
    EXPECT_LT(view.rollProgress(), 1.0);
    view.updateAnimatedBalance();
    EXPECT_EQ(view.fromBalance(), 0) << "the same number again does not start the roll over";
    advance(150ms);
    EXPECT_EQ(view.rollProgress(), 1.0);

    blocker->setTokenBalance(1240);
    EXPECT_EQ(view.fromBalance(), 1440);
    EXPECT_EQ(view.targetBalance(), 1240);
    EXPECT_EQ(view.rollProgress(), 0.0);
}

TEST_F(DashboardPageTest, BalanceScreenListsTwentyMoreAtATime)
{
    for (int i = 0; i < 59; ++i)
        TokenLedger::shared()->record(i + 1, u"Daily claim"_s, u"tamso"_s, TxType::earned);
    MacBalanceView view(AppBlocker::shared());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int total = static_cast<int>(TokenLedger::shared()->transactions().size());
    ASSERT_EQ(total, 59);
    EXPECT_EQ(view.listedRowCount(), 25);
    view.showMoreTransactions();
    EXPECT_EQ(view.displayedTransactionsCount(), 45);
    view.showMoreTransactions();
    EXPECT_EQ(view.displayedTransactionsCount(), total);
    view.showMoreTransactions();
    EXPECT_EQ(view.displayedTransactionsCount(), total);
    EXPECT_EQ(view.listedRowCount(), total);

    // The number heads for the balance as soon as the screen shows.
    view.resize(520, 720);
    view.show();
    EXPECT_EQ(view.targetBalance(), AppBlocker::shared()->effectiveBalance());
}

} // namespace

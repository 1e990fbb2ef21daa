#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "AppIds.h"
#include "StatsTestSupport.h"
#include "TamsoMac/Components/SegmentedProgressRing.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Stats/AuraBarChart.h"
#include "TamsoMac/Views/Stats/CalendarWeekdayHeader.h"
#include "TamsoMac/Views/Stats/ChartsHeader.h"
#include "TamsoMac/Views/Stats/MacAppBreakdownSheet.h"
#include "TamsoMac/Views/Stats/MacCalendarPickerSheet.h"
#include "TamsoMac/Views/Stats/MacDayCalendar.h"
#include "TamsoMac/Views/Stats/TokenPill.h"
#include "TamsoMac/Views/Stats/UsageCardHeader.h"
#include "TamsoMac/Views/Stats/UsageListSection.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"
#include "TamsoMac/Views/Stats/UsageTimeRow.h"

using namespace std::chrono_literals;
using Timeframe = ChartsView::Timeframe;

class StatsScreensTest : public StatsTest
{
protected:
    void TearDown() override
    {
        m_window.reset();
        StatsTest::TearDown();
    }

    // The page in a window of the main window's size, shown (which loads its figures).
    ChartsView *page()
    {
        if (!m_window) {
            m_window = std::make_unique<QWidget>();
            m_window->resize(760, 900);
            m_page = new ChartsView(ScreenTimeTracker::shared(), AppBlocker::shared(), m_window.get());
            m_page->resize(m_window->size());
            m_window->show();
            settle(50ms);
        }
        return m_page;
    }

    Sheet *currentSheet() { return SheetHost::of(m_window.get())->currentSheet(); }

    void clickHeader(const QRectF &target)
    {
        QTest::mouseClick(page()->header(), Qt::LeftButton, {}, target.center().toPoint());
    }

    void setStreak(qint64 streak)
    {
        MacAccountManager::MirroredAccount mirror;
        mirror.streak = streak;
        MacAccountManager::shared()->setMirrorForTesting(mirror);
    }

    std::unique_ptr<QWidget> m_window;
    ChartsView *m_page = nullptr;
};

TEST_F(StatsScreensTest, TheTabsSwitchBetweenTheDayCardAndTheChart)
{
    setNow(local(2026, 3, 11, 10));
    writeDay({2026, 3, 9}, {{kTelegram, 3600}});
    EXPECT_EQ(page()->timeframe(), Timeframe::day);
    EXPECT_TRUE(page()->timeRow()->isVisible());
    EXPECT_FALSE(page()->chart()->isVisible());
    EXPECT_EQ(page()->periodLabelView()->text(), u"11 mar, 2026"_s);
    EXPECT_EQ(page()->cardHeader()->title(), u"tamso time"_s);
    EXPECT_EQ(page()->cardHeader()->subtitle(), u"track social media time"_s);
    EXPECT_FALSE(isBlank(m_window->grab().toImage()));

    clickHeader(page()->header()->tabRect(Timeframe::week));
    EXPECT_EQ(page()->timeframe(), Timeframe::week);
    EXPECT_TRUE(page()->chart()->isVisible());
    EXPECT_TRUE(page()->breakdownTeaser()->isVisible());
    EXPECT_FALSE(page()->timeRow()->isVisible());
    EXPECT_EQ(page()->chart()->stats(), page()->stats());
    EXPECT_EQ(page()->chart()->labelEvery(), 1);
    EXPECT_EQ(page()->periodLabelView()->text(), u"mar 9 \u2013 mar 15"_s);

    clickHeader(page()->header()->tabRect(Timeframe::month));
    EXPECT_EQ(page()->chart()->labelEvery(), 5);
    EXPECT_EQ(page()->chart()->stats().size(), 31);
    EXPECT_FALSE(isBlank(m_window->grab().toImage()));
}

TEST_F(StatsScreensTest, ABarNarrowsTheBreakdownSheet)
{
    setNow(local(2026, 3, 11, 10));
    writeDay({2026, 3, 9}, {{kTelegram, 3600}, {u"web:youtube.com"_s, 120}});
    writeDay({2026, 3, 10}, {{kTelegram, 600}});
    page()->setTimeframe(Timeframe::week);
    settle(50ms);

    AuraBarChart *chart = page()->chart();
    const QRectF bar = chart->barRect(1);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(int(bar.center().x()), int(chart->chartHeight() - 1)));
    EXPECT_EQ(page()->timeSelection(), 1);
    ASSERT_EQ(page()->breakdownEntries().size(), 1);
    EXPECT_DOUBLE_EQ(page()->breakdownEntries()[0].totalSeconds, 600);

    QTest::mouseClick(page()->breakdownTeaser(), Qt::LeftButton);
    auto *sheet = qobject_cast<MacAppBreakdownSheet *>(currentSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sheetSize(), QSize(460, 520));
    EXPECT_EQ(sheet->periodTitle(), u"yesterday"_s);
    EXPECT_EQ(sheet->rowWidgets().size(), 1);

    // The sheet follows the page while it is up, and Escape closes it.
    page()->setTimeSelection(std::nullopt);
    EXPECT_EQ(sheet->periodTitle(), u"mar 9 \u2013 mar 15"_s);
    EXPECT_EQ(sheet->rowWidgets().size(), 2);
    QSignalSpy closed(sheet, &Sheet::dismissed);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 1);
    QTest::mouseClick(page()->breakdownTeaser(), Qt::LeftButton);
    ASSERT_TRUE(qobject_cast<MacAppBreakdownSheet *>(currentSheet())) << "the teaser opens it again at once";
    QTest::mouseClick(qobject_cast<MacAppBreakdownSheet *>(currentSheet())->closeControl(), Qt::LeftButton);
    EXPECT_FALSE(page()->breakdownSheet());
}

TEST_F(StatsScreensTest, TheCalendarMovesThePeriodOnlyOnDone)
{
    setNow(local(2026, 3, 11, 10));
    writeDay({2026, 3, 2}, {{kTelegram, 900}});
    page();
    clickHeader(page()->header()->calendarRect());
    auto *sheet = qobject_cast<MacCalendarPickerSheet *>(currentSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sheetSize().width(), 380);
    sheet->calendar()->clickCell(int(sheet->calendar()->days().indexOf(QDate(2026, 3, 2).startOfDay())));
    EXPECT_EQ(page()->anchor(), local(2026, 3, 11, 10)) << "nothing changes before done";
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    EXPECT_EQ(page()->anchor(), local(2026, 3, 2, 0));
    EXPECT_DOUBLE_EQ(page()->stats()[0].socialSeconds, 900);
    EXPECT_EQ(page()->timeRow()->timeText(), u"15m"_s);
    EXPECT_FALSE(page()->periodContainsToday());
}

TEST_F(StatsScreensTest, TheCalendarSheetFitsEachMonthsRows)
{
    // March 2026 takes six weeks on a Monday-first grid, February five.
    setNow(local(2026, 3, 11, 10));
    page();
    clickHeader(page()->header()->calendarRect());
    auto *sheet = qobject_cast<MacCalendarPickerSheet *>(currentSheet());
    ASSERT_TRUE(sheet);
    MonthGridCalendar *calendar = sheet->calendar();
    settle(50ms);
    const int sixRows = sheet->height();

    const auto expectFitted = [&](const char *when, int rows) {
        SCOPED_TRACE(when);
        settle(50ms);
        ASSERT_EQ(calendar->days().size(), rows * 7);
        EXPECT_EQ(sheet->height(), sixRows - (6 - rows) * int(MonthGridCalendar::rowHeight));
        EXPECT_EQ(sheet->sheetSize().height(), sheet->height());
        EXPECT_EQ(calendar->height(), calendar->sizeHint().height()) << "no band beside the grid";
        EXPECT_EQ(calendar->cellRect(0).top(), calendar->weekdayHeader()->geometry().bottom() + 1)
            << "the first row right under the weekday names";
        const QRect inSheet(calendar->mapTo(sheet, calendar->cellRect(rows * 7 - 1).bottomRight().toPoint()),
                            QSize(1, 1));
        EXPECT_LT(inSheet.bottom(), sheet->doneButton()->geometry().top()) << "the last row above the buttons";
    };
    expectFitted("six rows at the start", 6);
    calendar->goBack();
    expectFitted("five rows after six", 5);
    calendar->goForward();
    expectFitted("six rows after five", 6);
}

TEST_F(StatsScreensTest, TheBalancePillShowsTheBalanceAndOpensTheBalanceScreen)
{
    AppBlocker::shared()->setTokenBalance(1234567);
    EXPECT_EQ(page()->header()->balanceText(), u"1\u00a0234\u00a0567"_s);
    AppBlocker::shared()->setTokenBalance(42);
    EXPECT_EQ(page()->header()->balanceText(), u"42"_s) << "the pill follows the blocker";
    clickHeader(page()->header()->balanceRect());
    ASSERT_TRUE(currentSheet());
    EXPECT_EQ(currentSheet()->sheetSize(), ChartsView::balanceSheetSize);
    EXPECT_EQ(currentSheet()->content()->objectName(), u"MacBalanceView"_s);
}

TEST_F(StatsScreensTest, TheAuraTintsThePillTheChartAndTheRing)
{
    EXPECT_EQ(page()->header()->auraColor(), AppColors::brandPrimary());
    EXPECT_EQ(page()->timeRow()->ring()->auraColor(), QColor::fromRgbF(0.62f, 0.812f, 0.729f));
    setStreak(365);
    const QColor glow = AuraLevel::getCurrentLevel(365)->glowColor();
    EXPECT_EQ(page()->header()->auraColor(), glow);
    EXPECT_EQ(page()->chart()->auraColor(), glow);
}

TEST_F(StatsScreensTest, TheDayFigureAndRingShareTheDaysMinutes)
{
    struct Case
    {
        const char *name;
        double seconds;
        QString time;
        qint64 tokens;
        qreal progress;
    };
    const Case cases[] = {
        {"nothing yet", 0, u"0m"_s, 1440, 1},
        {"under a minute", 59, u"<1m"_s, 1440, 1},
        {"just over a minute", 61, u"1m"_s, 1439, 1439 / 1440.0},
        {"a whole day", 86400, u"24h 0m"_s, 0, 0},
        {"more than a day", 90000, u"25h 0m"_s, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsageDetailView::formatDuration(c.seconds), c.time);
        EXPECT_EQ(UsageDetailView::tokensToday(c.seconds), c.tokens);
        EXPECT_DOUBLE_EQ(UsageDetailView::freeScrollProgress(c.seconds), c.progress);
    }

    // An empty past day: 0m, a full ring, the empty list.
    setNow(local(2026, 3, 11, 10));
    page()->setAnchor(local(2026, 3, 5));
    EXPECT_EQ(page()->timeRow()->timeText(), u"0m"_s);
    EXPECT_EQ(page()->timeRow()->ring()->progress(), 1);
    EXPECT_TRUE(page()->dayList()->showsEmptyState());
}

TEST_F(StatsScreensTest, TheTodayPanelFollowsTheTrackerAndItsFilter)
{
    setNow(local(2026, 3, 11, 10));
    RunningApplication editor = platform().workspace.makeApplication(kEditor, u"Text Editor"_s);
    RunningApplication telegram = platform().workspace.makeApplication(kTelegram, u"Telegram"_s);
    UsageDetailView panel(ScreenTimeTracker::shared());
    panel.resize(520, 900);
    panel.show();
    EXPECT_EQ(panel.tokenPill()->text(), u"1\u00a0440"_s);
    EXPECT_EQ(panel.timeRow()->timeText(), u"0m"_s);
    EXPECT_EQ(panel.header()->subtitle(), u"wednesday, mar 11"_s);
    EXPECT_EQ(panel.tokenPill()->auraColor(), AppColors::brandPrimary());

    platform().workspace.activate(editor);
    advance(120s);
    EXPECT_TRUE(panel.listSection()->showsEmptyState()) << "tracked only: the editor is not";
    EXPECT_EQ(panel.listSection()->title(), u"tracked apps & sites"_s);
    panel.setSelectedFilter(UsageDetailView::UsageFilter::all);
    EXPECT_EQ(panel.listSection()->title(), u"all applications"_s);
    EXPECT_EQ(panel.listSection()->rowWidgets().size(), 1);

    platform().workspace.activate(telegram);
    advance(65s);
    EXPECT_EQ(panel.timeRow()->timeText(), u"1m"_s);
    EXPECT_EQ(panel.tokenPill()->text(), u"1\u00a0439"_s);
    EXPECT_EQ(panel.shownRows().top.size(), 2);
    // Ticking time updates the rows in place; they are not built anew every few seconds.
    const QList<QWidget *> rows = panel.listSection()->rowWidgets();
    const double before = static_cast<UsagePillRow *>(rows.last())->seconds();
    advance(10s);
    EXPECT_EQ(panel.listSection()->rowWidgets(), rows);
    EXPECT_DOUBLE_EQ(static_cast<UsagePillRow *>(rows.last())->seconds(), before + 10);
    setStreak(365);
    EXPECT_EQ(panel.tokenPill()->auraColor(), AuraLevel::getCurrentLevel(365)->glowColor());
    EXPECT_FALSE(isBlank(panel.grab().toImage()));
}

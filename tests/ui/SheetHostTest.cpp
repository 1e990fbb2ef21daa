#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TestEnvironment.h"

class SheetHostTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        m_window = std::make_unique<QWidget>();
        m_window->resize(960, 640);
        m_below = new QPushButton(QStringLiteral("below"), m_window.get());
        m_below->setGeometry(0, 0, 960, 640);
        m_window->show();
    }
    void TearDown() override
    {
        m_window.reset();
        TamsoTest::TearDown();
    }

    QWidget *window() { return m_window.get(); }
    SheetHost *host() { return SheetHost::of(m_window.get()); }

    std::unique_ptr<QWidget> m_window;
    QPushButton *m_below = nullptr;
};

TEST_F(SheetHostTest, SheetsWaitTheirTurnInArrivalOrder)
{
    auto *first = new Sheet(QSize(460, 600));
    auto *second = new Sheet(QSize(520, 500));
    QSignalSpy firstGone(first, &Sheet::dismissed);
    host()->present(first);
    host()->present(second);

    EXPECT_EQ(host()->currentSheet(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(host()->queuedSheets(), QList<Sheet *>({second}));
    EXPECT_TRUE(host()->isVisible());
    EXPECT_EQ(host()->geometry(), window()->rect()) << "the backdrop covers the whole window";
    EXPECT_EQ(first->geometry(), QRect(250, 20, 460, 600)) << "centred at its own size";

    first->dismiss();
    first->dismiss();
    EXPECT_EQ(firstGone.count(), 1);
    EXPECT_EQ(host()->currentSheet(), second);
    EXPECT_TRUE(second->isVisible());

    second->dismiss();
    EXPECT_EQ(host()->currentSheet(), nullptr);
    EXPECT_FALSE(host()->isVisible());
}

TEST_F(SheetHostTest, TheWindowBeneathASheetIsKeptDimmedAndNotPaintedAgain)
{
    auto *sheet = new Sheet(QSize(400, 300));
    host()->present(sheet);
    const QImage live = window()->grab().toImage();
    scheduler().runPending();
    ASSERT_TRUE(host()->keepsWhatLiesBeneath());
    EXPECT_TRUE(host()->testAttribute(Qt::WA_OpaquePaintEvent)) << "what moves on the sheet repaints nothing beneath";
    const QImage kept = window()->grab().toImage();
    for (const QPoint at : {QPoint(10, 10), QPoint(950, 630), QPoint(120, 320), QPoint(480, 8)}) {
        SCOPED_TRACE(at.x());
        const QColor a = live.pixelColor(at);
        const QColor b = kept.pixelColor(at);
        EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 3);
    }

    // A resized window is drawn again before it is kept again.
    window()->resize(900, 600);
    EXPECT_FALSE(host()->keepsWhatLiesBeneath());
    EXPECT_FALSE(host()->testAttribute(Qt::WA_OpaquePaintEvent));
    window()->grab();
    scheduler().runPending();
    EXPECT_TRUE(host()->keepsWhatLiesBeneath());

    sheet->dismiss();
    EXPECT_FALSE(host()->keepsWhatLiesBeneath());
}

TEST_F(SheetHostTest, EscapeAndTheCloseButtonDismissUnlessForbidden)
{
    auto *sheet = new Sheet(QSize(400, 300));
    QSignalSpy gone(sheet, &Sheet::dismissed);
    host()->present(sheet);
    sheet->setDismissible(false);
    EXPECT_FALSE(sheet->closeButton()->isVisible());
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(gone.count(), 0);

    sheet->setDismissible(true);
    EXPECT_TRUE(sheet->closeButton()->isVisible());
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(gone.count(), 1);

    auto *other = new Sheet(QSize(400, 300));
    QSignalSpy otherGone(other, &Sheet::dismissed);
    host()->present(other);
    QTest::mouseClick(other->closeButton(), Qt::LeftButton);
    EXPECT_EQ(otherGone.count(), 1);
}

TEST_F(SheetHostTest, NothingBelowReactsWhileASheetIsUp)
{
    QSignalSpy clicked(m_below, &QPushButton::clicked);
    host()->present(new Sheet(QSize(300, 200)));
    QTest::mouseClick(host(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(host()->currentSheet()) << "the backdrop is no way out";
}

TEST_F(SheetHostTest, ReplacingASheetKeepsItsPlace)
{
    auto *first = new Sheet(QSize(300, 200));
    auto *waiting = new Sheet(QSize(300, 200));
    host()->present(first);
    host()->present(waiting);

    auto *newer = new Sheet(QSize(300, 200));
    QSignalSpy waitingGone(waiting, &Sheet::dismissed);
    host()->replace(waiting, newer);
    EXPECT_EQ(waitingGone.count(), 1);
    EXPECT_EQ(host()->queuedSheets(), QList<Sheet *>({newer}));

    auto *newest = new Sheet(QSize(300, 200));
    host()->replace(first, newest);
    EXPECT_EQ(host()->currentSheet(), newest);
    EXPECT_EQ(host()->queuedSheets(), QList<Sheet *>({newer}));
}

TEST_F(SheetHostTest, ASheetDeletedWhileUpMakesWayForTheNext)
{
    auto *first = new Sheet(QSize(300, 200));
    auto *second = new Sheet(QSize(300, 200));
    host()->present(first);
    host()->present(second);
    delete first;
    EXPECT_EQ(host()->currentSheet(), second);
}

TEST_F(SheetHostTest, PanelStaysInsideSmallWindows)
{
    struct Case
    {
        const char *name;
        QSize host;
        QSize sheet;
        QRect expected;
    };
    const Case cases[] = {
        {"a sheet that fits is centred", QSize(960, 800), QSize(460, 720), QRect(250, 40, 460, 720)},
        {"a sheet taller than the window is cut to the margins", QSize(960, 640), QSize(460, 720),
         QRect(250, 16, 460, 608)},
        {"a window narrower than the sheet keeps the margins", QSize(400, 640), QSize(460, 300),
         QRect(16, 170, 368, 300)},
        {"a tiny window gives an empty panel", QSize(20, 20), QSize(460, 300), QRect(10, 10, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SheetHost::panelGeometry(c.host, c.sheet), c.expected);
    }
}

TEST_F(SheetHostTest, AWindowGrownForASheetTakesBackItsSizeAndPlaceWhenTheSheetsAreGone)
{
    window()->move(120, 90);
    const QRect before(window()->pos(), window()->size());

    auto *tall = new Sheet(QSize(460, 720));
    auto *taller = new Sheet(QSize(460, 740));
    host()->present(tall);
    host()->present(taller);
    EXPECT_EQ(window()->height(), 720 + 2 * SheetHost::margin) << "grown while the sheet is up";
    tall->dismiss();
    EXPECT_EQ(window()->height(), 740 + 2 * SheetHost::margin) << "the next sheet may grow it further";
    taller->dismiss();
    EXPECT_EQ(QRect(window()->pos(), window()->size()), before);

    // A sheet that grows itself while up counts the same.
    auto *growing = new Sheet(QSize(460, 500));
    host()->present(growing);
    EXPECT_EQ(window()->size(), before.size());
    growing->setSheetSize(QSize(460, 700));
    EXPECT_EQ(window()->height(), 700 + 2 * SheetHost::margin);
    growing->dismiss();
    EXPECT_EQ(QRect(window()->pos(), window()->size()), before);

    // A size the user chose while the sheet was up stays.
    auto *third = new Sheet(QSize(460, 720));
    host()->present(third);
    window()->resize(1000, 800);
    third->dismiss();
    EXPECT_EQ(window()->size(), QSize(1000, 800));
}

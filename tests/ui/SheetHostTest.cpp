#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "ImageChecks.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TestEnvironment.h"

namespace {

// A widget drawn by a function of its rectangle.
class Painted final : public QWidget
{
public:
    using Drawing = std::function<void(QPainter *painter, const QRect &rect)>;
    Painted(QWidget *parent, Drawing drawing)
        : QWidget(parent)
        , m_drawing(std::move(drawing))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_drawing(&painter, rect());
    }

private:
    Drawing m_drawing;
};

// Counts the paint events of the widgets it watches, and where they painted.
class PaintCounter final : public QObject
{
public:
    void watch(std::initializer_list<QWidget *> widgets)
    {
        for (QWidget *widget : widgets)
            widget->installEventFilter(this);
    }
    void clear()
    {
        m_regions.clear();
        m_counts.clear();
    }
    int count(QObject *widget) const { return m_counts.value(widget); }
    QRegion region(QObject *widget) const { return m_regions.value(widget); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++m_counts[watched];
            m_regions[watched] += static_cast<QPaintEvent *>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QHash<QObject *, int> m_counts;
    QHash<QObject *, QRegion> m_regions;
};

} // namespace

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

TEST_F(SheetHostTest, TheWindowBesideASheetIsLiveAndDimmed)
{
    m_below->hide();
    auto *beneath = new Painted(window(), [](QPainter *painter, const QRect &rect) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, QColor(30, 60, 120));
        gradient.setColorAt(1, QColor(230, 200, 90));
        painter->fillRect(rect, gradient);
    });
    beneath->setGeometry(window()->rect());
    beneath->show();
    auto *countdown = new QLabel(QStringLiteral("1:00:00"), window());
    QFont font = countdown->font();
    font.setPixelSize(40);
    countdown->setFont(font);
    countdown->setGeometry(20, 20, 200, 60);
    countdown->show();
    const QImage live = onScreen(window());

    auto *first = new Sheet(QSize(460, 600));
    host()->present(first);
    host()->present(new Sheet(QSize(520, 500)));
    onScreen(window());
    // What the app does between two frames.
    scheduler().runPending();
    const QImage dimmed = onScreen(window());
    EXPECT_EQ(pixelsNotDimmed(dimmed, live, SheetHost::backdropOpacity, QRect(0, 0, 248, 640)), 0);
    EXPECT_EQ(pixelsNotDimmed(dimmed, live, SheetHost::backdropOpacity, QRect(712, 0, 248, 640)), 0);

    // What changes beneath shows at once, under the sheet that is up and under the one that follows.
    countdown->setText(QStringLiteral("59:55"));
    const QImage ticked = onScreen(window());
    EXPECT_GT(largestDifference(dimmed, ticked, countdown->geometry()), 40);
    first->dismiss();
    onScreen(window());
    scheduler().runPending();
    countdown->setText(QStringLiteral("59:50"));
    EXPECT_GT(largestDifference(ticked, onScreen(window()), countdown->geometry()), 40);
}

TEST_F(SheetHostTest, WhatThePanelHidesWholeIsNotPaintedForTheOtherSide)
{
    PaintCounter paints;
    auto *beneath = new QWidget(window());
    beneath->setGeometry(window()->rect());
    beneath->show();
    auto *sheet = new Sheet(QSize(400, 300));
    auto *part = new QWidget(sheet);
    part->setGeometry(100, 100, 40, 40);
    paints.watch({beneath, sheet, part});
    host()->present(sheet);
    onScreen(window());
    scheduler().runPending();
    onScreen(window());
    const QRect panel = sheet->geometry();

    paints.clear();
    part->update();
    onScreen(window());
    EXPECT_EQ(paints.count(part), 1);
    EXPECT_EQ(paints.count(beneath), 0) << "the sheet's motion repaints nothing beneath its panel";

    paints.clear();
    beneath->update(QRect(panel.center(), QSize(30, 30)));
    onScreen(window());
    EXPECT_EQ(paints.count(sheet), 0) << "what changes under the panel repaints nothing";
    EXPECT_EQ(paints.count(beneath), 0);

    paints.clear();
    beneath->update(QRect(10, 10, 30, 30));
    beneath->update(QRect(panel.topLeft(), QSize(4, 4)));
    onScreen(window());
    EXPECT_EQ(paints.region(beneath), QRegion(10, 10, 30, 30) + QRegion(QRect(panel.topLeft(), QSize(4, 4))))
        << "beside the panel, and in its rounded corner, the window is painted";
    EXPECT_EQ(paints.region(sheet), QRegion(0, 0, 4, 4));
}

TEST_F(SheetHostTest, OnlyAnOpaquePanelHidesWhatLiesBeneath)
{
    auto *sheet = new Sheet(QSize(400, 300));
    host()->present(sheet);
    const QRect panel = sheet->geometry();
    const QRegion hidden = host()->hiddenRegion();
    EXPECT_TRUE(hidden.contains(panel.center()));
    EXPECT_TRUE(hidden.contains(panel.topLeft() + QPoint(2, 20)));
    for (const QPoint &edge : {panel.topLeft(), panel.topLeft() + QPoint(1, 20), panel.topLeft() + QPoint(5, 5),
                               panel.bottomRight(), panel.topRight() + QPoint(-3, 3)}) {
        SCOPED_TRACE(edge.x());
        EXPECT_FALSE(hidden.contains(edge)) << "the rim and the corners' curves let the window through";
    }

    sheet->setBackgroundColor(QColor(20, 20, 30, 200));
    EXPECT_TRUE(host()->hiddenRegion().isEmpty());
    sheet->dismiss();
    EXPECT_TRUE(host()->hiddenRegion().isEmpty());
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

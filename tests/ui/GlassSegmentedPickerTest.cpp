#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "TamsoMac/Components/GlassSegmentedPicker.h"
#include "TestEnvironment.h"

namespace {

const QList<GlassSegmentedPicker::Option> kOptions = {
    { QStringLiteral("day"), QStringLiteral("day") },
    { QStringLiteral("week"), QStringLiteral("week") },
    { QStringLiteral("month"), QStringLiteral("month") },
};

QPoint centreOf(const QRectF &rect)
{
    return rect.center().toPoint();
}

} // namespace

class GlassSegmentedPickerTest : public TamsoTest
{
};

TEST_F(GlassSegmentedPickerTest, SegmentsLineUpInsideTheTrack)
{
    const auto placed = GlassSegmentedPicker::layout({ QSizeF(40, 16), QSizeF(60, 14) });
    ASSERT_EQ(placed.segments.size(), 2);
    EXPECT_EQ(placed.segments[0], QRectF(3, 3, 72, 30));
    EXPECT_EQ(placed.segments[1], QRectF(77, 3, 92, 30));
    EXPECT_EQ(placed.size, QSizeF(172, 36));
    // A long label widens its segment and the track with it.
    const auto wider = GlassSegmentedPicker::layout({ QSizeF(40, 16), QSizeF(160, 14) });
    EXPECT_EQ(wider.size.width(), 272);
    EXPECT_EQ(GlassSegmentedPicker::layout({}).size, QSizeF(6, 6));
}

TEST_F(GlassSegmentedPickerTest, ClickSelectsAndTheKnobSpringsOver)
{
    QWidget window;
    auto *picker = new GlassSegmentedPicker(kOptions, QStringLiteral("day"), &window);
    picker->resize(picker->sizeHint());
    window.show();
    QSignalSpy activated(picker, &GlassSegmentedPicker::activated);

    const QList<QRectF> before = picker->segmentRects();
    ASSERT_EQ(before.size(), 3);
    ASSERT_TRUE(picker->knobRect());
    EXPECT_EQ(*picker->knobRect(), before[0]);

    QTest::mouseClick(picker, Qt::LeftButton, {}, centreOf(before[2]));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0][0].toString(), QStringLiteral("month"));
    EXPECT_EQ(picker->selection().toString(), QStringLiteral("month"));
    EXPECT_EQ(picker->selectedIndex(), 2);
    EXPECT_TRUE(picker->isAnimating());
    const QRectF target = picker->segmentRects()[2];
    // The knob leaves from the old segment, passes in between, and comes to rest on the new one.
    EXPECT_NEAR(picker->knobRect()->x(), before[0].x(), 0.01);
    advance(std::chrono::milliseconds(80));
    EXPECT_GT(picker->knobRect()->x(), before[0].x() + 5);
    EXPECT_LT(picker->knobRect()->x(), target.x() - 5);
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(picker->isAnimating());
    EXPECT_EQ(*picker->knobRect(), target);

    // The selected segment again: the same value is written and the knob stays.
    QTest::mouseClick(picker, Qt::LeftButton, {}, centreOf(target));
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated[1][0].toString(), QStringLiteral("month"));
    advance(std::chrono::milliseconds(50));
    EXPECT_EQ(*picker->knobRect(), target);

    // A change from outside moves the knob at once.
    picker->setSelection(QStringLiteral("week"));
    EXPECT_FALSE(picker->isAnimating());
    EXPECT_EQ(*picker->knobRect(), picker->segmentRects()[1]);
    EXPECT_EQ(activated.size(), 2);

    // A slide nobody sees is over at once.
    QTest::mouseClick(picker, Qt::LeftButton, {}, centreOf(picker->segmentRects()[0]));
    EXPECT_TRUE(picker->isAnimating());
    window.hide();
    EXPECT_FALSE(picker->isAnimating());
    EXPECT_EQ(*picker->knobRect(), picker->segmentRects()[0]);
}

TEST_F(GlassSegmentedPickerTest, UnknownValueShowsNoKnobUntilAClick)
{
    QWidget window;
    auto *picker = new GlassSegmentedPicker(kOptions, QStringLiteral("year"), &window);
    picker->resize(picker->sizeHint());
    window.show();
    EXPECT_EQ(picker->selectedIndex(), -1);
    EXPECT_FALSE(picker->knobRect());

    QTest::mouseClick(picker, Qt::LeftButton, {}, centreOf(picker->segmentRects()[1]));
    EXPECT_EQ(picker->selection().toString(), QStringLiteral("week"));
    // Nothing to slide from: the knob is simply there.
    EXPECT_FALSE(picker->isAnimating());
    EXPECT_EQ(*picker->knobRect(), picker->segmentRects()[1]);

    // Clicks in the margin or between segments select nothing.
    QSignalSpy activated(picker, &GlassSegmentedPicker::activated);
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(
        picker, Qt::LeftButton, {}, QPoint(qRound(picker->segmentRects()[0].right() + 1), picker->height() / 2));
    EXPECT_EQ(activated.size(), 0);
}

TEST_F(GlassSegmentedPickerTest, EmptyOptionsDrawOnlyTheTrack)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: black"));
    auto *picker = new GlassSegmentedPicker({}, QStringLiteral("day"), &window);
    EXPECT_EQ(picker->sizeHint(), QSize(6, 6));
    EXPECT_FALSE(picker->knobRect());
    EXPECT_TRUE(picker->segmentRects().isEmpty());
    picker->resize(picker->sizeHint());
    window.resize(40, 20);
    window.show();
    const QImage empty = picker->grab().toImage();
    const QColor middle = empty.pixelColor(3, 3);
    // The faint track and nothing else.
    EXPECT_GT(middle.lightness(), 0);
    EXPECT_LT(middle.lightness(), 30);

    // Options arriving later bring their segments and the knob on the chosen one, brighter than the
    // track.
    picker->setOptions(kOptions);
    picker->resize(picker->sizeHint());
    window.resize(picker->size());
    const QImage image = window.grab().toImage();
    const QRectF knob = *picker->knobRect();
    const QPoint inKnob(qRound(knob.left() + 8), qRound(knob.center().y()));
    const QPoint onTrack(qRound(picker->segmentRects()[1].left() + 4), qRound(knob.center().y()));
    EXPECT_GT(image.pixelColor(inKnob).lightness(), image.pixelColor(onTrack).lightness());
    EXPECT_GT(image.pixelColor(onTrack).lightness(), 0);
}

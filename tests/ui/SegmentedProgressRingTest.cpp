#include <QImage>

#include <cmath>
#include <limits>
#include <numbers>

#include "TamsoMac/Components/SegmentedProgressRing.h"
#include "TestEnvironment.h"

namespace {

// The ring drawn on black, at its own size.
QImage render(SegmentedProgressRing &ring)
{
    ring.resize(ring.sizeHint());
    QImage image(ring.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    ring.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The pixel on the arc's centre line at an angle measured clockwise from twelve o'clock.
QColor onArc(const QImage &image, qreal ringSize, qreal degreesClockwise)
{
    const qreal radius = ringSize / 2 - 20;
    const qreal angle = degreesClockwise * std::numbers::pi / 180;
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    const QPoint at = (centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle))).toPoint();
    return image.pixelColor(at);
}

} // namespace

class SegmentedProgressRingTest : public TamsoTest
{
};

TEST_F(SegmentedProgressRingTest, MarksShowOnlyWhereTheArcHasNotReached)
{
    struct Case
    {
        const char *name;
        qreal progress;
        qsizetype count;
        int first;
    };
    const Case cases[] = {
        { "an empty day shows every mark but the one at twelve", 0, 79, 1 },
        { "half a day covers the mark at six o'clock too", 0.5, 39, 41 },
        { "a full day shows no mark", 1, 0, -1 },
        { "more than a full day shows no mark either", 1.2, 0, -1 },
        { "a negative figure draws as an empty day", -0.3, 80, 0 },
        { "a figure that is not a number draws as an empty day", std::numeric_limits<qreal>::quiet_NaN(), 79, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> marks = SegmentedProgressRing::presentStrokeIndices(c.progress);
        EXPECT_EQ(marks.size(), c.count);
        if (c.first >= 0) {
            ASSERT_FALSE(marks.isEmpty());
            EXPECT_EQ(marks.first(), c.first);
            EXPECT_EQ(marks.last(), 79);
        }
    }
}

TEST_F(SegmentedProgressRingTest, TitleIsTheRoundedPercentUnlessOneIsGiven)
{
    struct Case
    {
        const char *name;
        qreal progress;
        std::optional<QString> title;
        QString expected;
    };
    const Case cases[] = {
        { "an eighth rounds its half up", 0.125, {}, QStringLiteral("13%") },
        { "a sliver rounds down to nothing", 0.004, {}, QStringLiteral("0%") },
        { "an overfull day shows above a hundred", 1.2, {}, QStringLiteral("120%") },
        { "half a day", 0.5, {}, QStringLiteral("50%") },
        { "a negative half rounds away from zero", -0.125, {}, QStringLiteral("-13%") },
        { "a given title replaces the percent", 0.5, QStringLiteral("2h 10m"), QStringLiteral("2h 10m") },
        { "an empty given title stays empty", 0.5, QString(), QString() },
        { "not a number shows as nothing done", std::numeric_limits<qreal>::quiet_NaN(), {}, QStringLiteral("0%") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SegmentedProgressRing::titleText(c.progress, c.title), c.expected);
    }
}

TEST_F(SegmentedProgressRingTest, ArcStartsAtTwelveAndGrowsClockwise)
{
    SegmentedProgressRing ring;
    EXPECT_EQ(ring.sizeHint(), QSize(162, 162));
    ring.setAuraColor(1, 0, 0);
    ring.setProgress(0.25);
    const QImage quarter = render(ring);
    // Red along the first quarter, clockwise from twelve; nothing red past three o'clock's cap or
    // anticlockwise of twelve's.
    for (qreal at : { 2.0, 45.0, 88.0 }) {
        SCOPED_TRACE(at);
        EXPECT_GT(onArc(quarter, 180, at).red(), 150);
    }
    for (qreal at : { 120.0, 180.0, 240.0, 330.0 }) {
        SCOPED_TRACE(at);
        EXPECT_LT(onArc(quarter, 180, at).red(), 80);
    }

    ring.setProgress(0);
    const QImage empty = render(ring);
    EXPECT_LT(onArc(empty, 180, 1).red(), 40) << "no arc at all for an empty day";
    // A faint grey mark where the arc would be.
    EXPECT_GT(onArc(empty, 180, 90).green(), 10);

    ring.setProgress(1);
    const QImage full = render(ring);
    for (qreal at : { 0.0, 90.0, 180.0, 270.0, 355.0 }) {
        SCOPED_TRACE(at);
        EXPECT_GT(onArc(full, 180, at).red(), 100);
    }
}

TEST_F(SegmentedProgressRingTest, TheArcsGradientTurnsWithTheArc)
{
    // The gradient runs from the circle's top-left to its bottom-right before the arc is turned a
    // quarter anticlockwise to start at twelve: on screen it is brightest at the bottom left and
    // darkest at the top right, and alike at points mirrored across that diagonal.
    SegmentedProgressRing ring;
    ring.setAuraColor(1, 0, 0);
    ring.setProgress(1);
    const QImage full = render(ring);
    const auto red = [&](qreal degrees) { return onArc(full, 180, degrees).red(); };
    EXPECT_GT(red(225), red(45) + 50);
    EXPECT_GT(red(225), red(315) + 15) << "brightest at the bottom left";
    EXPECT_GT(red(0), red(45) + 8) << "darkest at the top right";
    struct Pair
    {
        const char *name;
        qreal one;
        qreal other;
    };
    const Pair evenPairs[] = {
        {"twelve and three", 0, 90},
        {"six and nine", 180, 270},
        {"the top left and the bottom right", 315, 135},
    };
    for (const Pair &p : evenPairs) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(red(p.one), red(p.other), 3);
    }
}

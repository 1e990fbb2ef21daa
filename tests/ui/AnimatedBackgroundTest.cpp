#include <QImage>

#include <cmath>

#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TestEnvironment.h"

namespace {

QImage render(TamsoAnimatedBackground &background, const QSize &size)
{
    background.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    background.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class AnimatedBackgroundTest : public TamsoTest
{
};

TEST_F(AnimatedBackgroundTest, BlobsTakeTheColoursInTurn)
{
    const QColor red(Qt::red);
    const QColor green(Qt::green);
    const QColor blue(Qt::blue);
    const QColor white(Qt::white);
    const auto &trio = AppColors::defaultBlobTrio();
    struct Case
    {
        const char *name;
        QList<QColor> colors;
        QList<QColor> expected;
    };
    const Case cases[] = {
        { "no colour falls back to the default trio", {}, { trio[0], trio[1], trio[2] } },
        { "one colour paints all three", { red }, { red, red, red } },
        { "two colours paint the third blob in the first", { red, green }, { red, green, red } },
        { "a fourth colour is never used", { red, green, blue, white }, { red, green, blue } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < TamsoAnimatedBackground::blobCount; ++i)
            EXPECT_EQ(TamsoAnimatedBackground::blobColor(i, c.colors), c.expected[i]) << "blob " << i;
    }

    // Every case draws, the empty list included.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TamsoAnimatedBackground background(c.colors);
        const QImage image = render(background, QSize(120, 80));
        EXPECT_EQ(image.pixelColor(60, 40).alpha(), 255);
    }
}

TEST_F(AnimatedBackgroundTest, BlobsFollowTheClockAndTheCanvas)
{
    // A wide window: blobs are sized by its height, the vignette by its width.
    const QSizeF wide(1000, 500);
    const auto b0 = TamsoAnimatedBackground::blob(0, {}, 0, wide);
    EXPECT_DOUBLE_EQ(b0.center.x(), 150);
    EXPECT_NEAR(b0.center.y(), 500 * (0.2 + 0.08 * std::sin(0.8)), 1e-9);
    EXPECT_DOUBLE_EQ(b0.diameter, 0.95 * 500);
    EXPECT_NEAR(b0.opacity, 0.6 * (1 + 0.15 * std::sin(0.8)), 1e-12);
    EXPECT_DOUBLE_EQ(TamsoAnimatedBackground::vignetteRadius(wide), 720);

    // Drift runs at the blob's speed times its frequency; the breathing on the clock itself.
    const double t = 100;
    const auto b2 = TamsoAnimatedBackground::blob(2, {}, t, QSizeF(400, 800));
    EXPECT_NEAR(b2.center.x(), 400 * (0.4 + 0.12 * std::sin(4.189 + t * 0.08 * 1.27202)), 1e-9);
    EXPECT_NEAR(b2.center.y(), 800 * (0.95 + 0.06 * std::sin(3.142 + t * 0.08 * 0.786151)), 1e-9);
    EXPECT_NEAR(b2.diameter, 1.05 * (1 + 0.12 * std::sin(0.06 * t + 4.189)) * 400, 1e-9);
    EXPECT_NEAR(b2.opacity, 0.55 * (1 + 0.15 * std::sin(0.05 * t + 3.142)), 1e-12);

    // What is on screen is a pure function of the clock: the same moment draws the same picture.
    TamsoAnimatedBackground background({ Qt::red, Qt::green, Qt::blue });
    const QSize size(240, 160);
    const QImage first = render(background, size);
    clock().advance(std::chrono::seconds(20));
    const QImage later = render(background, size);
    EXPECT_NE(first, later);
    clock().setNow(clock().now().addSecs(-20));
    EXPECT_EQ(render(background, size), first);
    // The speed scales the clock, measured from 2001.
    const double seconds = JsonCoding::encodeDate(clock().now());
    clock().setNow(JsonCoding::decodeDate(seconds / 2));
    background.setSpeedMultiplier(2);
    const QImage doubled = render(background, size);
    clock().setNow(JsonCoding::decodeDate(seconds));
    background.setSpeedMultiplier(1);
    EXPECT_EQ(render(background, size), doubled);
}

TEST_F(AnimatedBackgroundTest, TranslucentVariantLetsWhatIsBeneathShowThrough)
{
    EXPECT_DOUBLE_EQ(TamsoAnimatedBackground::gradientOpacity(true), 0.15);
    EXPECT_DOUBLE_EQ(TamsoAnimatedBackground::gradientOpacity(false), 1.0);
    EXPECT_DOUBLE_EQ(TamsoAnimatedBackground::vignetteOpacity(true), 0.45);
    EXPECT_DOUBLE_EQ(TamsoAnimatedBackground::vignetteOpacity(false), 0.55);

    const QSize size(1000, 500);
    TamsoAnimatedBackground opaque({}, 1, false);
    TamsoAnimatedBackground translucent({}, 1, true);
    EXPECT_TRUE(opaque.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(translucent.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(translucent.testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage solid = render(opaque, size);
    const QImage light = render(translucent, size);
    // The top right corner lies beyond every blob: only the gradient and the vignette cover it.
    EXPECT_EQ(solid.pixelColor(999, 0).alpha(), 255);
    EXPECT_LT(light.pixelColor(999, 0).alpha(), 128);
    EXPECT_GT(light.pixelColor(999, 0).alpha(), 40);
    // The vignette darkens the corner against a spot nearer the middle.
    EXPECT_LT(solid.pixelColor(999, 0).lightness(), solid.pixelColor(700, 60).lightness());
}

TEST_F(AnimatedBackgroundTest, FramesComeOnlyWhileShown)
{
    QWidget window;
    window.resize(200, 100);
    auto *background = new TamsoAnimatedBackground({}, 1, false, &window);
    background->resize(window.size());
    EXPECT_FALSE(background->isTicking());
    window.show();
    EXPECT_TRUE(background->isTicking());
    EXPECT_EQ(TamsoAnimatedBackground::frameInterval, std::chrono::milliseconds(67));
    window.hide();
    EXPECT_FALSE(background->isTicking());
    window.show();
    EXPECT_TRUE(background->isTicking());
}

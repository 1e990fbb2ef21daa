#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "ImageChecks.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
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

// How far two pictures of one size are apart: the mean and the largest difference of a channel, and
// the share of pixels more than two levels off.
struct Difference
{
    double mean = 0;
    int largest = 0;
    double shareOverTwo = 0;
};

Difference compare(const QImage &a, const QImage &b)
{
    Difference d;
    qint64 sum = 0;
    qint64 overTwo = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int off = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                      std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            sum += off;
            overTwo += off > 2 ? 1 : 0;
            d.largest = std::max(d.largest, off);
        }
    }
    const double pixels = double(a.width()) * a.height();
    d.mean = double(sum) / pixels;
    d.shareOverTwo = double(overTwo) / pixels;
    return d;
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
        {"no colour falls back to the default trio", {}, {trio[0], trio[1], trio[2]}},
        {"one colour paints all three", {red}, {red, red, red}},
        {"two colours paint the third blob in the first", {red, green}, {red, green, red}},
        {"a fourth colour is never used", {red, green, blue, white}, {red, green, blue}},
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
    TamsoAnimatedBackground background({Qt::red, Qt::green, Qt::blue});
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

TEST_F(AnimatedBackgroundTest, RoundedCornersLetWhatIsBeneathShowThrough)
{
    const QSize size(460, 640);
    TamsoAnimatedBackground background({}, 1, false);
    background.setCornerRadius(18);
    EXPECT_FALSE(background.testAttribute(Qt::WA_OpaquePaintEvent)) << "the corners are not painted";
    const QImage image = render(background, size);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(459, 639).alpha(), 0);
    EXPECT_EQ(image.pixelColor(18, 0).alpha(), 255) << "the straight edge runs on from the curve";
    EXPECT_EQ(image.pixelColor(230, 320).alpha(), 255);
    // The curve's edge is smooth: somewhere along it a pixel is partly covered.
    bool partial = false;
    for (int x = 0; x < 18 && !partial; ++x) {
        const int alpha = image.pixelColor(x, 2).alpha();
        partial = alpha > 0 && alpha < 255;
    }
    EXPECT_TRUE(partial);

    background.setCornerRadius(0);
    EXPECT_EQ(render(background, size).pixelColor(0, 0).alpha(), 255);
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

TEST_F(AnimatedBackgroundTest, TheSampledPictureLooksLikeTheFullDrawing)
{
    const QList<QColor> colors {QColor(120, 80, 255), QColor(255, 90, 160), QColor(60, 200, 255)};
    struct Case
    {
        const char *name;
        QSize size;
        bool translucent;
        double t;
    };
    const Case cases[] = {
        {"the main window's detail column", QSize(750, 640), true, 12345.6},
        {"a sheet", QSize(460, 720), false, 777.7},
        {"a wide full-screen window", QSize(1920, 1080), true, 5e8},
        {"a small canvas", QSize(120, 80), false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clock().setNow(JsonCoding::decodeDate(c.t));
        TamsoAnimatedBackground background(colors, 1, c.translucent);
        const QImage sampled = render(background, c.size);
        QImage full(c.size, QImage::Format_ARGB32_Premultiplied);
        full.fill(Qt::transparent);
        {
            QPainter painter(&full);
            TamsoAnimatedBackground::paint(&painter, QRectF(QPointF(), QSizeF(c.size)), colors, c.t, c.translucent);
        }
        const Difference d = compare(sampled, full);
        EXPECT_LT(d.mean, 1.0);
        EXPECT_LT(d.shareOverTwo, 0.005);
        EXPECT_LE(d.largest, 12);
        // The grid stays small whatever the size, so sampling costs next to nothing.
        const int step = TamsoAnimatedBackground::sampleStep(c.size);
        const QImage grid = TamsoAnimatedBackground::samples(c.size, step, colors, c.t, c.translucent);
        EXPECT_LE(grid.height(), 64);
        EXPECT_LE(grid.width(), 112);
    }
}

TEST_F(AnimatedBackgroundTest, RepaintsOnlyWhenThePictureVisiblyChanges)
{
    QWidget window;
    window.resize(750, 640);
    auto *background = new TamsoAnimatedBackground({Qt::red, Qt::green, Qt::blue}, 1, true, &window);
    background->resize(window.size());
    window.show();
    QCoreApplication::processEvents();
    const int first = background->picturesMade();
    EXPECT_EQ(first, 1);

    // Ten seconds of frames: the blobs keep moving, but most frames would show nothing new.
    const int frames = 150;
    for (int i = 0; i < frames; ++i) {
        advance(TamsoAnimatedBackground::frameInterval);
        QCoreApplication::processEvents();
    }
    const int moving = background->picturesMade() - first;
    EXPECT_GT(moving, 5);
    EXPECT_LT(moving, frames / 2);

    // A new colour shows at once.
    const int before = background->picturesMade();
    background->setColors({Qt::yellow});
    QCoreApplication::processEvents();
    EXPECT_EQ(background->picturesMade(), before + 1);
    // Hidden, nothing is sampled or made.
    window.hide();
    advance(std::chrono::seconds(10));
    QCoreApplication::processEvents();
    EXPECT_EQ(background->picturesMade(), before + 1);
}

TEST_F(AnimatedBackgroundTest, TheDriftRepaintsInStepsOfTwoLevels)
{
    // The main window's backdrop drifting for a minute, in the brightest colours: each repaint costs
    // every glass card over the backdrop, so one comes only once the picture has moved on by two
    // levels, never for each level.
    clock().setNow(JsonCoding::decodeDate(12345.6));
    QWidget window;
    window.resize(1100, 760);
    auto *background = new TamsoAnimatedBackground({QColor(120, 80, 255), QColor(255, 90, 160), QColor(60, 200, 255)},
                                                   1, true, &window);
    background->resize(window.size());
    window.show();
    QCoreApplication::processEvents();
    const int first = background->picturesMade();
    const int frames = 60 * 15;
    for (int i = 0; i < frames; ++i) {
        advance(TamsoAnimatedBackground::frameInterval);
        QCoreApplication::processEvents();
    }
    const int repaints = background->picturesMade() - first;
    EXPECT_GT(repaints, 0) << "the backdrop still moves";
    // A repaint for each level would be about 345 in this minute.
    EXPECT_LE(repaints, 60 * 3);
}

// A sheet's panel hides the middle of the window's backdrop: the rest goes on drifting on screen, and
// a window grown for the sheet gets a backdrop of its new size, where before it kept the old picture.
TEST_F(AnimatedBackgroundTest, BesideASheetTheBackdropDriftsAndFollowsTheWindowsSize)
{
    QWidget window;
    window.resize(960, 640);
    auto *background = new TamsoAnimatedBackground({QColor(120, 80, 255), QColor(255, 90, 160)}, 1, false, &window);
    background->resize(window.size());
    window.show();
    SheetHost::of(&window)->present(new Sheet(QSize(460, 600)));
    const QImage before = onScreen(&window);
    const QRect beside(0, 0, 240, 640);

    const int made = background->picturesMade();
    for (int i = 0; i < 15 * 10; ++i) {
        advance(TamsoAnimatedBackground::frameInterval);
        QCoreApplication::processEvents();
    }
    EXPECT_GT(background->picturesMade(), made);
    EXPECT_GT(largestDifference(before, onScreen(&window), beside), 2) << "the backdrop beside the sheet drifts";

    // What a whole backdrop of the new size shows, beside the sheet, dimmed.
    window.resize(960, 720);
    background->resize(window.size());
    const QImage grown = onScreen(&window);
    TamsoAnimatedBackground reference({QColor(120, 80, 255), QColor(255, 90, 160)}, 1, false);
    const QImage whole = render(reference, window.size()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(pixelsNotDimmed(grown, whole, SheetHost::backdropOpacity, QRect(0, 0, 240, 720)), 0);
}

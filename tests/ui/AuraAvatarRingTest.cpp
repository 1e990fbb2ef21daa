#include <QImage>

#include "TamsoMac/Components/MacAuraAvatarRing.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TestEnvironment.h"

namespace {

// The ring on screen, drawn on its own (without what lies beneath).
QImage shot(MacAuraAvatarRing &ring)
{
    return ring.grab().toImage();
}

} // namespace

class AuraAvatarRingTest : public TamsoTest
{
};

TEST_F(AuraAvatarRingTest, StreakSetsTheColourAndTheMotion)
{
    EXPECT_EQ(MacAuraAvatarRing::auraColor(std::nullopt), AppColors::brandPrimary());
    EXPECT_EQ(MacAuraAvatarRing::auraColor(0), AppColors::brandPrimary());
    EXPECT_EQ(MacAuraAvatarRing::auraColor(1), AuraLevel::allLevels().first().glowColor());
    EXPECT_EQ(MacAuraAvatarRing::auraColor(5000), AuraLevel::allLevels().last().glowColor());

    struct Case
    {
        const char *name;
        std::optional<qint64> streak;
        MacAuraAvatarRing::Motion expected;
    };
    const Case cases[] = {
        { "no streak moves as zero", std::nullopt, { 0.4, 0.5, 0.35, 0.55, 0, 1.2 } },
        { "zero days", 0, { 0.4, 0.5, 0.35, 0.55, 0, 1.2 } },
        { "eleven days share the first speed with zero", 11,
            { 0.4, 4 * 0.09 + 0.5, 2 * 0.08 + 0.35, 11 * 0.06 + 0.55, 6.6, 0.35 * 11 + 1.2 } },
        { "a week", 7, { 7 * 0.07 + 0.4, 0.5, 7 * 0.08 + 0.35, 7 * 0.06 + 0.55, 4.2, 0.35 * 7 + 1.2 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = MacAuraAvatarRing::motion(c.streak);
        EXPECT_NEAR(m.k1, c.expected.k1, 1e-12);
        EXPECT_NEAR(m.k2, c.expected.k2, 1e-12);
        EXPECT_NEAR(m.k3, c.expected.k3, 1e-12);
        EXPECT_NEAR(m.k4, c.expected.k4, 1e-12);
        EXPECT_NEAR(m.phi1, c.expected.phi1, 1e-12);
        EXPECT_NEAR(m.phi2, c.expected.phi2, 1e-12);
    }

    // At t = 0 blob A sits at (c + r cos(phi1), c + r sin(phi2)); blob B swaps the phases.
    const auto m = MacAuraAvatarRing::motion(0);
    const auto b = MacAuraAvatarRing::blobs(m, 60, 0);
    EXPECT_NEAR(b.centerA.x(), 30 + 21, 1e-9);
    EXPECT_NEAR(b.centerA.y(), 30 + 21 * std::sin(1.2), 1e-9);
    EXPECT_NEAR(b.centerB.x(), 30 + 0.85 * 21 * std::cos(1.2), 1e-9);
    EXPECT_NEAR(b.centerB.y(), 30, 1e-9);
    EXPECT_DOUBLE_EQ(b.diameterA, 36);
    EXPECT_DOUBLE_EQ(b.diameterB, 0.85 * 36);
}

TEST_F(AuraAvatarRingTest, BlobsShowOnlyInsideTheBand)
{
    QWidget window;
    auto *ring = new MacAuraAvatarRing(30, 52, 12, &window);
    EXPECT_EQ(ring->sizeHint(), QSize(76, 76));
    ring->resize(ring->sizeHint());
    window.show();
    const QImage image = shot(*ring);
    // Where the avatar goes, nothing but the edge of the ring's soft shadow; on the band, the aura
    // colour.
    const QColor aura = MacAuraAvatarRing::auraColor(30);
    int coloured = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QPointF offset = QPointF(x + 0.5, y + 0.5) - QPointF(38, 38);
            const qreal distance = std::hypot(offset.x(), offset.y());
            const QColor pixel = image.pixelColor(x, y);
            if (distance < 19) {
                EXPECT_EQ(pixel.alpha(), 0) << "inside the avatar at " << x << "," << y;
            } else if (distance < 25.5) {
                EXPECT_LT(pixel.alpha(), 80) << "shadow only at " << x << "," << y;
            }
            if (distance > 27 && distance < 36 && pixel.alpha() > 100) {
                ++coloured;
                // Opaque pixels of the blobs carry the hue of the aura.
                if (pixel.alpha() > 200) {
                    EXPECT_LT(std::abs(pixel.hue() - aura.hue()), 12);
                }
            }
        }
    }
    EXPECT_GT(coloured, 40);

    // No band, nothing drawn at all.
    auto *flat = new MacAuraAvatarRing(30, 52, 0, &window);
    flat->resize(flat->sizeHint());
    flat->show();
    const QImage empty = shot(*flat);
    for (int x = 0; x < empty.width(); ++x) {
        for (int y = 0; y < empty.height(); ++y)
            ASSERT_EQ(empty.pixelColor(x, y).alpha(), 0);
    }
}

TEST_F(AuraAvatarRingTest, MotionFollowsTheClockOnlyWhileOnScreen)
{
    QWidget window;
    auto *ring = new MacAuraAvatarRing(3, 52, 8, &window);
    ring->resize(ring->sizeHint());
    EXPECT_FALSE(ring->isTicking());
    window.show();
    EXPECT_TRUE(ring->isTicking());
    EXPECT_EQ(MacAuraAvatarRing::frameInterval, std::chrono::milliseconds(50));
    const QImage first = shot(*ring);
    clock().advance(std::chrono::seconds(2));
    EXPECT_NE(shot(*ring), first);

    // Off screen and back: the blobs stand where the clock puts them, not where they were left.
    window.hide();
    EXPECT_FALSE(ring->isTicking());
    clock().advance(std::chrono::seconds(10));
    window.show();
    EXPECT_TRUE(ring->isTicking());
    const QImage resumed = shot(*ring);
    clock().setNow(clock().now().addSecs(-12));
    EXPECT_EQ(shot(*ring), first);
    EXPECT_NE(resumed, first);
}

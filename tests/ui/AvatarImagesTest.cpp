#include <QDir>
#include <QImage>

#include "TamsoMac/Components/MacAuraIcon.h"
#include "TamsoMac/Components/MacAuraIconResolver.h"
#include "TamsoMac/Components/MacBustAvatar.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TestEnvironment.h"
#include "platform/SharedInstances.h"

namespace {

QImage filled(const QColor &color, const QSize &size = QSize(8, 8))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

class AvatarImagesTest : public TamsoTest
{
protected:
    // An empty bundle of our own in place of the shipped one; returns its Images folder.
    QString useEmptyBundle()
    {
        const QString root = tempPath() + QStringLiteral("/bundle");
        QDir().mkpath(root + QStringLiteral("/Images"));
        Bundle::setOverrideForTesting(root);
        return root + QStringLiteral("/Images/");
    }
};

TEST_F(AvatarImagesTest, ExpressionFollowsTheDaysSocialTime)
{
    struct Case
    {
        const char *name;
        qint64 seconds;
        MacAvatarFrame expected;
    };
    const Case cases[] = {
        { "a negative count beams", -5, MacAvatarFrame::bigJoy },
        { "just under half an hour beams", 1799, MacAvatarFrame::bigJoy },
        { "half an hour is content", 1800, MacAvatarFrame::mildHappy },
        { "just under an hour and a half is content", 5399, MacAvatarFrame::mildHappy },
        { "an hour and a half is glum", 5400, MacAvatarFrame::mildSad },
        { "just under three hours is glum", 10799, MacAvatarFrame::mildSad },
        { "three hours cries", 10800, MacAvatarFrame::deepSad },
        { "a whole day cries", 86400, MacAvatarFrame::deepSad },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacBustAvatar::frameFor(c.seconds), c.expected);
        MacBustAvatar bust(c.seconds);
        EXPECT_EQ(bust.frame(), c.expected);
        bust.setFrameOverride(MacAvatarFrame::deepSad);
        EXPECT_EQ(bust.frame(), MacAvatarFrame::deepSad) << "a chosen mood wins over any count";
    }
}

TEST_F(AvatarImagesTest, BustFallsBackFromTheStoreToTheNeutralBustToNothing)
{
    // The shipped bundle: no preset chosen, so the neutral bust.
    {
        MacBustAvatar bust;
        EXPECT_EQ(bust.sizeHint(), QSize(150, 145));
        EXPECT_EQ(bust.image(), Bundle::tamso().image(QStringLiteral("avatar_placeholder")));
        MacAvatarStore::shared()->setLinkedFrames({ { MacAvatarFrame::mildSad, filled(Qt::red) } });
        EXPECT_EQ(bust.image(), Bundle::tamso().image(QStringLiteral("avatar_placeholder")));
        bust.setSocialSeconds(6000);
        EXPECT_EQ(bust.image(), filled(Qt::red)) << "the linked account's frame for the expression";
    }
    resetSharedInstancesForTesting();

    // A bundle without a placeholder and a store without frames: an empty view of no size.
    useEmptyBundle();
    MacBustAvatar bust;
    EXPECT_TRUE(bust.image().isNull());
    EXPECT_EQ(bust.sizeHint(), QSize(0, 0));
    // Frames arriving later give the bust its size.
    MacAvatarStore::shared()->setLinkedFrames({ { MacAvatarFrame::bigJoy, filled(Qt::green, QSize(100, 50)) } });
    EXPECT_EQ(bust.sizeHint(), QSize(150, 145));
    // Aspect-fit on the bottom edge: a 2:1 picture spans the width, 75 high, at the bottom; its shadow
    // falls below the frame.
    QWidget window;
    window.resize(200, 200);
    bust.setParent(&window);
    bust.move(20, 20);
    bust.resize(bust.sizeHint());
    window.show();
    const QImage drawn = bust.grab().toImage();
    const QImage around = window.grab().toImage();
    EXPECT_LT(around.pixelColor(95, 167).lightness(), window.palette().window().color().lightness());
    bust.setParent(nullptr);
    EXPECT_EQ(drawn.pixelColor(75, 140), QColor(Qt::green));
    EXPECT_NE(drawn.pixelColor(75, 40), QColor(Qt::green));
}

TEST_F(AvatarImagesTest, NewExpressionCrossFadesOnlyOnScreen)
{
    MacAvatarStore::shared()->setLinkedFrames(
        { { MacAvatarFrame::bigJoy, filled(Qt::green) }, { MacAvatarFrame::deepSad, filled(Qt::blue) } });
    QWidget window;
    auto *bust = new MacBustAvatar(0, {}, nullptr, &window);
    bust->setSocialSeconds(20000);
    EXPECT_FALSE(bust->isFading()) << "not on screen: the new face at once";
    window.show();
    bust->setSocialSeconds(0);
    EXPECT_TRUE(bust->isFading());
    EXPECT_EQ(bust->image(), filled(Qt::green));
    advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(bust->isFading());
    advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(bust->isFading());
    // The same expression from a new sheet just replaces the picture.
    MacAvatarStore::shared()->setLinkedFrames({ { MacAvatarFrame::bigJoy, filled(Qt::yellow) } });
    EXPECT_FALSE(bust->isFading());
    EXPECT_EQ(bust->image(), filled(Qt::yellow));
    // Hiding mid-fade ends the fade.
    bust->setFrameOverride(MacAvatarFrame::deepSad);
    EXPECT_TRUE(bust->isFading());
    window.hide();
    EXPECT_FALSE(bust->isFading());
}

TEST_F(AvatarImagesTest, AuraIconVariantIsNamedByTheLevel)
{
    struct Case
    {
        const char *name;
        qint64 streak;
        QString expected;
    };
    const Case cases[] = {
        { "no streak takes the plain picture", 0, QStringLiteral("headerPhone") },
        { "a negative streak takes the plain picture", -4, QStringLiteral("headerPhone") },
        { "the first day is dust", 1, QStringLiteral("headerPhone_Dust") },
        { "the second day is still dust", 2, QStringLiteral("headerPhone_Dust") },
        { "the third day is ochre", 3, QStringLiteral("headerPhone_Ochre") },
        { "a week is sienna", 7, QStringLiteral("headerPhone_Sienna") },
        { "999 days is linen", 999, QStringLiteral("headerPhone_Linen") },
        { "1000 days is lumen", 1000, QStringLiteral("headerPhone_Lumen") },
        { "5000 days is still lumen", 5000, QStringLiteral("headerPhone_Lumen") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacAuraIconResolver::variantName(QStringLiteral("headerPhone"), c.streak), c.expected);
    }
    // The bundle ships the plain picture and every level's variant.
    const QImage plain = Bundle::tamso().image(QStringLiteral("headerPhone"));
    ASSERT_FALSE(plain.isNull());
    for (const AuraLevel &level : AuraLevel::allLevels()) {
        SCOPED_TRACE(level.name().toStdString());
        const QImage variant = MacAuraIconResolver::image(QStringLiteral("headerPhone"), level.dayRequirement());
        ASSERT_FALSE(variant.isNull());
        EXPECT_NE(variant, plain);
        EXPECT_EQ(variant, Bundle::tamso().image(QStringLiteral("headerPhone_") + level.name()));
    }
    EXPECT_EQ(MacAuraIconResolver::image(QStringLiteral("headerPhone"), 0), plain);
}

TEST_F(AvatarImagesTest, AuraIconFallsBackAndRemembersWhatItRead)
{
    const QString images = useEmptyBundle();
    ASSERT_TRUE(filled(Qt::red).save(images + QStringLiteral("card.png")));

    // A missing variant gives the plain picture; a missing base gives nothing.
    EXPECT_EQ(MacAuraIconResolver::image(QStringLiteral("card"), 5), filled(Qt::red));
    EXPECT_TRUE(MacAuraIconResolver::image(QStringLiteral("ghost"), 5).isNull());
    MacAuraIcon empty(QStringLiteral("ghost"), 5);
    EXPECT_TRUE(empty.image().isNull());

    // Files appearing or vanishing later are not seen: each name is read once, a miss included.
    ASSERT_TRUE(filled(Qt::blue).save(images + QStringLiteral("card_Ochre.png")));
    ASSERT_TRUE(filled(Qt::blue).save(images + QStringLiteral("ghost.png")));
    ASSERT_TRUE(QFile::remove(images + QStringLiteral("card.png")));
    EXPECT_EQ(MacAuraIconResolver::image(QStringLiteral("card"), 5), filled(Qt::red));
    EXPECT_TRUE(MacAuraIconResolver::image(QStringLiteral("ghost"), 0).isNull());
    // A name never asked for is read fresh.
    EXPECT_EQ(MacAuraIconResolver::image(QStringLiteral("card"), 14), filled(Qt::red)) << "no card_Clay yet";

    // The icon draws its picture aspect-fit in the size the caller gives it.
    MacAuraIcon icon(QStringLiteral("card"), 0);
    icon.resize(30, 20);
    QImage drawn(icon.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    icon.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(drawn.pixelColor(15, 10), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(2, 10).alpha(), 0) << "a square picture leaves the sides of a wide frame empty";
}

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Views/Social/MacLinkAccountView.h"
#include "TestEnvironment.h"

using namespace Qt::StringLiterals;

namespace {

// How opaque the drawn "connect account" plate is in its middle.
int plateAlpha(QWidget *label)
{
    const QImage picture = label->grab().toImage();
    return qAlpha(picture.pixel(picture.width() / 2, 3));
}

} // namespace

class LinkAccountViewTest : public TamsoTest
{
};

TEST_F(LinkAccountViewTest, TheCardRunsItsActionOrSaysComingSoon)
{
    int connects = 0;
    MacLinkAccountView active(u"trophy.fill"_s, u"challenges"_s, u"bet tokens."_s, AppColors::brandPrimary(),
                              [&connects] { ++connects; });
    active.resize(720, 620);
    active.show();
    ASSERT_TRUE(active.connectButton());
    EXPECT_EQ(active.comingSoonLabel(), nullptr);
    QTest::mouseClick(active.connectButton(), Qt::LeftButton);
    EXPECT_EQ(connects, 1);

    MacLinkAccountView inert(u"trophy.fill"_s, u"challenges"_s, u"bet tokens."_s, AppColors::brandPrimary());
    inert.resize(720, 620);
    inert.show();
    EXPECT_EQ(inert.connectButton(), nullptr);
    ASSERT_TRUE(inert.comingSoonLabel());
    EXPECT_EQ(inert.comingSoonLabel()->text(), u"coming soon"_s);
    EXPECT_TRUE(inert.comingSoonLabel()->isVisible());
    EXPECT_GT(inert.comingSoonLabel()->y(), inert.connectLabel()->y()) << "beneath the label";
    QTest::mouseClick(inert.connectLabel(), Qt::LeftButton);
    EXPECT_EQ(connects, 1);
    // The same plate, dimmed (its faint shadow shows through it a little).
    EXPECT_EQ(plateAlpha(active.connectLabel()), 255);
    EXPECT_GT(plateAlpha(inert.connectLabel()), 255 * MacLinkAccountView::inertConnectOpacity - 3);
    EXPECT_LT(plateAlpha(inert.connectLabel()), 255 * 0.6);
}

TEST_F(LinkAccountViewTest, LongSentencesWrapCentredWithinTheirWidths)
{
    const QString sentence = u"a sentence long enough to need more than one line in any translation of it, and then "
                             "some more words so that it surely wraps."_s;
    MacLinkAccountView view(u"crown.fill"_s, u"leaderboard"_s, sentence, AppColors::brandPrimary(), [] {});
    view.resize(900, 700);
    view.show();
    struct Case
    {
        const char *name;
        int maxWidth;
    };
    const Case cases[] = {{"linkSubtitle", 360}, {"linkExplanation", 320}, {"linkCard", 420}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *widget = view.findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->width(), c.maxWidth) << "as wide as allowed";
        const QRect onView(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        EXPECT_NEAR(onView.center().x(), view.rect().center().x(), 1) << "centred";
    }
    auto *subtitle = view.findChild<QLabel *>(u"linkSubtitle"_s);
    EXPECT_GT(subtitle->height(), 2 * subtitle->fontMetrics().height() - 2) << "wrapped";
    EXPECT_EQ(subtitle->text(), sentence);
}

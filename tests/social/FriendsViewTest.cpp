#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "SocialPageTest.h"
#include "TamsoMac/Components/MacAuraAvatarRing.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "TamsoMac/Views/Social/MacFriendsView.h"
#include "TamsoMac/Views/Social/MacShareSheetView.h"
#include "TamsoMac/Views/Social/SocialAvatarView.h"

using namespace Qt::StringLiterals;

namespace {

MacFriendProfile profile(const QString &uid, std::optional<QString> displayName, std::optional<QString> nickname)
{
    MacFriendProfile p;
    p.uid = uid;
    p.displayName = std::move(displayName);
    p.nickname = std::move(nickname);
    return p;
}

SocialAvatarView *avatarOf(MacFriendsView *page, const QString &uid)
{
    QWidget *row = page->findChild<QWidget *>(u"friend-"_s + uid);
    return row ? row->findChild<SocialAvatarView *>(u"avatar"_s) : nullptr;
}

} // namespace

class FriendsViewTest : public SocialPageTest
{
};

TEST_F(FriendsViewTest, RowsNameEachFriendByWhatTheyHave)
{
    struct Case
    {
        const char *name;
        MacFriendProfile friendProfile;
        QString rowName;
        std::optional<QString> nickname;
        std::optional<QString> initial;
    };
    const Case cases[] = {
        {"both, mixed case", profile(u"a"_s, u"Mia Park"_s, u"Mia.P"_s), u"mia park"_s, u"@mia.p"_s, u"M"_s},
        {"an empty display name", profile(u"b"_s, u""_s, u"Noor"_s), u"@noor"_s, u"@noor"_s, u"N"_s},
        {"neither", profile(u"c"_s, std::nullopt, std::nullopt), u"friend"_s, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.friendProfile.label(), c.rowName);
        EXPECT_EQ(MacFriendsView::nicknameLine(c.friendProfile), c.nickname);
        EXPECT_EQ(MacFriendsView::initialLetter(c.friendProfile), c.initial);
    }
    EXPECT_EQ(MacFriendsView::countText(0), u"0/50"_s);
    EXPECT_EQ(MacFriendsView::countText(51), u"51/50"_s) << "the real count, not clamped";
}

TEST_F(FriendsViewTest, TheBannerCountsRequestsAndTheListWaitsForTheMirror)
{
    MacFriendsView *page = show(new MacFriendsView());
    EXPECT_EQ(page->contentState(), u"loading"_s);
    EXPECT_EQ(page->shownCount(), std::nullopt);
    EXPECT_EQ(page->shownBanner(), std::nullopt) << "no requests, no banner";

    struct Case
    {
        int requests;
        std::optional<QString> banner;
    };
    const Case cases[] = {{1, u"1 incoming friend request"_s}, {2, u"2 incoming friend requests"_s}, {0, std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requests);
        MacFriendsMirror::shared()->setFriendsForTesting(std::nullopt, c.requests);
        EXPECT_EQ(page->shownBanner(), c.banner) << "the banner shows before the list";
    }

    MacFriendsMirror::shared()->setFriendsForTesting(QList<MacFriendProfile>(), 0);
    EXPECT_EQ(page->contentState(), u"empty"_s);
    EXPECT_EQ(page->shownCount(), u"0/50"_s);
}

TEST_F(FriendsViewTest, TheFixturesFriendsKeepTheirOrderAndPhotosArrive)
{
    linkFixtureAccount();
    MacFriendsView *page = show(new MacFriendsView());
    ASSERT_TRUE(waitFor([&] { return page->rowIds().size() == 4; }));
    EXPECT_EQ(page->rowIds(),
              (QStringList {SocialFixture::mia, SocialFixture::leo, SocialFixture::noor, SocialFixture::sam}))
        << "the account's order, without the blocked friend and the one whose document is gone";
    EXPECT_EQ(page->shownCount(), u"4/50"_s);
    EXPECT_EQ(page->shownBanner(), u"2 incoming friend requests"_s);

    // Noor has no photo: the letter stays; Mia's photo replaces her letter once it has arrived, in
    // her row as it stands: no row is made again for a photo.
    EXPECT_EQ(avatarOf(page, SocialFixture::noor)->content(), SocialAvatarView::Content::initial);
    const QPointer<SocialAvatarView> noor = avatarOf(page, SocialFixture::noor);
    const QPointer<SocialAvatarView> mia = avatarOf(page, SocialFixture::mia);
    ASSERT_TRUE(waitFor([&] {
        SocialAvatarView *avatar = avatarOf(page, SocialFixture::mia);
        return avatar && avatar->content() == SocialAvatarView::Content::picture;
    }));
    settle();
    EXPECT_FALSE(noor.isNull());
    EXPECT_EQ(avatarOf(page, SocialFixture::mia), mia.data());
    EXPECT_EQ(avatarOf(page, SocialFixture::mia)->ring()->streak(), 34);
}

TEST_F(FriendsViewTest, TheInviteButtonOpensTheInviteSheet)
{
    MacFriendsView *page = show(new MacFriendsView());
    QTest::mouseClick(page->inviteButton(), Qt::LeftButton);
    ASSERT_TRUE(page->showShareSheet());
    EXPECT_EQ(page->shareSheet()->sheetSize(), QSize(460, 720));
    EXPECT_NE(qobject_cast<MacShareSheetView *>(page->shareSheet()->content()), nullptr);
    page->shareSheet()->dismiss();
    EXPECT_FALSE(page->showShareSheet());
}

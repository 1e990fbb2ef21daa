#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/ProductLinks.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Social/MacShareSheetView.h"
#include "TestEnvironment.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Mirror = MacAccountManager::MirroredAccount;

Mirror mirror(std::optional<QString> code, std::optional<QString> nickname = std::nullopt, qint64 invites = 0,
              const QSet<QString> &claimed = {})
{
    Mirror m;
    m.referralCode = std::move(code);
    m.nickname = std::move(nickname);
    m.inviteCount = invites;
    m.claimedRewards = claimed;
    return m;
}

QString site()
{
    return u"https://"_s + ProductLinks::websiteHost();
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

class ShareSheetViewTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        m_view.reset();
        m_window.reset();
        TamsoTest::TearDown();
    }

    void setMirror(const std::optional<Mirror> &m)
    {
        MacAccountManager::shared()->setLinkedUidForTesting(m ? std::optional(u"u1"_s) : std::nullopt);
        MacAccountManager::shared()->setMirrorForTesting(m);
    }

    MacShareSheetView *view()
    {
        if (!m_view) {
            m_view = std::make_unique<MacShareSheetView>();
            m_view->resize(MacShareSheetView::sheetSize);
            m_view->show();
        }
        return m_view.get();
    }

    // The milestone row's visible badge: "hint" or "count".
    QString badge(int id)
    {
        auto *row = view()->findChild<QWidget *>(u"milestone-%1"_s.arg(id));
        if (!row)
            return u"(no row)"_s;
        const bool hint = row->findChild<QWidget *>(u"claimHint"_s)->isVisibleTo(row);
        const bool count = row->findChild<QWidget *>(u"countBadge"_s)->isVisibleTo(row);
        return hint == count ? u"(both or none)"_s : hint ? u"hint"_s : u"count"_s;
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<MacShareSheetView> m_view;
};

TEST_F(ShareSheetViewTest, TheInvitationGreetsByNicknameAndCarriesTheCode)
{
    const QString pitch = u"\n\nI'm using Tamso to fight phone addiction and actually live my life \U0001F4F5\n\n"_s;
    const QString anonymous = u"Hey, this is your invite to take back control of your time."_s;
    const auto from = [](const QString &name) {
        return u"Hey, this is your invite from "_s + name + u" to take back control of your time."_s;
    };
    const auto offer = [](const QString &code) {
        return u"Tap the link or use code \""_s + code + u"\" for 500 free tokens.\n\n"_s;
    };
    struct Case
    {
        const char *name;
        std::optional<Mirror> mirror;
        QString expected;
    };
    const Case cases[] = {
        {"no mirror yet", std::nullopt, anonymous + pitch + offer({}) + site() + u"/r/"_s},
        {"no nickname", mirror(u"MIRA7K"_s), anonymous + pitch + offer(u"MIRA7K"_s) + site() + u"/r/MIRA7K"_s},
        {"an empty nickname", mirror(u"MIRA7K"_s, u""_s),
         anonymous + pitch + offer(u"MIRA7K"_s) + site() + u"/r/MIRA7K"_s},
        {"a nickname, kept as written", mirror(u"MIRA7K"_s, u"Mira"_s),
         from(u"@Mira"_s) + pitch + offer(u"MIRA7K"_s) + site() + u"/r/MIRA7K"_s},
        {"a nickname with an emoji", mirror(u"MIRA7K"_s, u"ana \U0001F338"_s),
         from(u"@ana \U0001F338"_s) + pitch + offer(u"MIRA7K"_s) + site() + u"/r/MIRA7K"_s},
        {"a nickname holding placeholders is not filled again", mirror(u"MIRA7K"_s, u"%@ %lld"_s),
         from(u"@%@ %lld"_s) + pitch + offer(u"MIRA7K"_s) + site() + u"/r/MIRA7K"_s},
        {"a lower-case code stays as stored", mirror(u"mira7k"_s),
         anonymous + pitch + offer(u"mira7k"_s) + site() + u"/r/mira7k"_s},
        {"a code with a slash stays one path segment", mirror(u"a/b?c#d"_s),
         anonymous + pitch + offer(u"a/b?c#d"_s) + site() + u"/r/a%2Fb%3Fc%23d"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacShareSheetView::shareText(c.mirror), c.expected);
    }
}

TEST_F(ShareSheetViewTest, EachServiceGetsItsOwnAddress)
{
    const QString link = u"https://ex.am/r/AB"_s;
    const QString text = u"Hi \U0001F4F5\n\nGo @x"_s;
    const QString encodedLink = u"https%3A%2F%2Fex%2Eam%2Fr%2FAB"_s;
    const QString encodedText = u"Hi%20%F0%9F%93%B5%0A%0AGo%20%40x"_s;
    const QList<MacShareSheetView::QuickShare> expected = {
        {u"social_telegram"_s, u"Telegram"_s,
         u"https://t.me/share/url?url="_s + encodedLink + u"&text="_s + encodedText},
        {u"social_whatsapp"_s, u"WhatsApp"_s, u"https://wa.me/?text="_s + encodedText},
        {u"social_instagram"_s, u"Instagram"_s, u"https://www.instagram.com"_s},
        {u"social_facebook"_s, u"Facebook"_s, u"https://www.facebook.com/sharer/sharer.php?u="_s + encodedLink},
        {u"social_x"_s, u"X"_s, u"https://x.com/intent/tweet?text="_s + encodedText},
        {u"social_linkedin"_s, u"LinkedIn"_s, u"https://www.linkedin.com/sharing/share-offsite/?url="_s + encodedLink},
    };
    const QList<MacShareSheetView::QuickShare> shares = MacShareSheetView::quickShares(link, text);
    ASSERT_EQ(shares.size(), expected.size());
    for (qsizetype i = 0; i < shares.size(); ++i) {
        SCOPED_TRACE(expected.at(i).name.toStdString());
        EXPECT_EQ(shares.at(i).iconName, expected.at(i).iconName);
        EXPECT_EQ(shares.at(i).name, expected.at(i).name);
        EXPECT_EQ(shares.at(i).address, expected.at(i).address);
        EXPECT_TRUE(QUrl(shares.at(i).address, QUrl::StrictMode).isValid());
    }

    // A click opens the service's address for this account's link and invitation.
    const Mirror account = mirror(u"MIRA7K"_s, u"mira"_s);
    setMirror(account);
    const QList<MacShareSheetView::QuickShare> live = MacShareSheetView::quickShares(
        MacShareSheetView::referralLink(u"MIRA7K"_s), MacShareSheetView::shareText(account));
    ASSERT_EQ(view()->quickShareButtons().size(), 6);
    for (QAbstractButton *button : view()->quickShareButtons())
        QTest::mouseClick(button, Qt::LeftButton);
    QList<QUrl> addresses;
    for (const auto &share : live)
        addresses.append(QUrl(share.address, QUrl::StrictMode));
    EXPECT_EQ(platform().workspace.openedUrls(), addresses);
}

TEST_F(ShareSheetViewTest, MilestonesFollowInvitesAndClaims)
{
    struct Case
    {
        const char *name;
        std::optional<Mirror> mirror;
        QString invited;
        QString firstBadge;
        QString thirdBadge;
        bool firstReached;
        bool firstClaimed;
        bool thirdReached;
        bool thirdClaimed;
    };
    const Case cases[] = {
        {"no mirror", std::nullopt, u"0 invited"_s, u"count"_s, u"count"_s, false, false, false, false},
        {"two invites, nothing claimed", mirror(u"C"_s, {}, 2), u"2 invited"_s, u"hint"_s, u"count"_s, true, false,
         false, false},
        {"three invites, the old token reward claimed", mirror(u"C"_s, {}, 3, {u"tokens_5000"_s}), u"3 invited"_s,
         u"hint"_s, u"count"_s, true, false, true, true},
        {"the new token reward claimed", mirror(u"C"_s, {}, 4, {u"tokens_15000"_s, u"nebula_aura"_s}), u"4 invited"_s,
         u"count"_s, u"count"_s, true, true, true, true},
        {"the aura claimed with no invite counted", mirror(u"C"_s, {}, 0, {u"nebula_aura"_s}), u"0 invited"_s,
         u"count"_s, u"count"_s, false, true, false, false},
        {"an unknown reward claims nothing", mirror(u"C"_s, {}, 1, {u"tokens_1"_s}), u"1 invited"_s, u"hint"_s,
         u"count"_s, true, false, false, false},
    };
    const QList<MacShareSheetView::Milestone> milestones = MacShareSheetView::milestones();
    ASSERT_EQ(milestones.size(), 2);
    EXPECT_EQ(milestones.at(0).id, 1);
    EXPECT_EQ(milestones.at(0).reward, u"Nebula Aura"_s);
    EXPECT_EQ(milestones.at(1).id, 3);
    EXPECT_EQ(milestones.at(1).reward, u"+15,000 Tokens"_s);
    EXPECT_EQ(MacShareSheetView::inviteCountText(1), u"1 invite"_s);
    EXPECT_EQ(MacShareSheetView::inviteCountText(3), u"3 invites"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setMirror(c.mirror);
        const qint64 invites = c.mirror ? c.mirror->inviteCount : 0;
        const QSet<QString> claimed = c.mirror ? c.mirror->claimedRewards : QSet<QString>();
        EXPECT_EQ(MacShareSheetView::isReached(1, invites), c.firstReached);
        EXPECT_EQ(MacShareSheetView::isClaimed(1, claimed), c.firstClaimed);
        EXPECT_EQ(MacShareSheetView::isReached(3, invites), c.thirdReached);
        EXPECT_EQ(MacShareSheetView::isClaimed(3, claimed), c.thirdClaimed);
        EXPECT_EQ(view()->shownInvitedText(), c.invited);
        EXPECT_EQ(badge(1), c.firstBadge);
        EXPECT_EQ(badge(3), c.thirdBadge);
    }
}

TEST_F(ShareSheetViewTest, ACopyShowsItsLookForTwoSecondsAndIsNeverPutOff)
{
    setMirror(mirror(u"mira7k"_s));
    EXPECT_EQ(view()->shownCode(), u"mira7k"_s);
    EXPECT_FALSE(view()->isCopied());

    QTest::mouseClick(view()->codeCard(), Qt::LeftButton);
    EXPECT_EQ(clipboardText(), u"mira7k"_s) << "copied exactly as stored";
    EXPECT_TRUE(view()->isCopied());
    advance(1500ms);
    QGuiApplication::clipboard()->setText(u"something else"_s);
    QTest::mouseClick(view()->codeCard(), Qt::LeftButton);
    EXPECT_EQ(clipboardText(), u"mira7k"_s) << "the second click copies again";
    advance(499ms);
    EXPECT_TRUE(view()->isCopied());
    advance(1ms);
    EXPECT_FALSE(view()->isCopied()) << "the first copy's end comes 2 s after it, not after the second";
    advance(1500ms);
    EXPECT_FALSE(view()->isCopied());

    // Sharing copies the whole invitation, and says so for as long.
    QTest::mouseClick(view()->shareButton(), Qt::LeftButton);
    EXPECT_EQ(clipboardText(), MacShareSheetView::shareText(MacAccountManager::shared()->mirror()));
    EXPECT_TRUE(view()->isShareCopied());
    advance(MacShareSheetView::copiedLookDuration);
    EXPECT_FALSE(view()->isShareCopied());
}

TEST_F(ShareSheetViewTest, WithoutACodeNothingIsCopiedOrShared)
{
    struct Case
    {
        const char *name;
        std::optional<Mirror> mirror;
    };
    const Case cases[] = {
        {"no mirror yet", std::nullopt},
        {"no code in the account", mirror(std::nullopt, u"mira"_s)},
        {"an empty code", mirror(u""_s, u"mira"_s)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setMirror(c.mirror);
        QGuiApplication::clipboard()->setText(u"kept"_s);
        EXPECT_EQ(view()->shownCode(), QString());
        QTest::mouseClick(view()->codeCard(), Qt::LeftButton);
        view()->copyCode();
        EXPECT_FALSE(view()->isCopied());
        EXPECT_FALSE(view()->shareButton()->isEnabled());
        QTest::mouseClick(view()->shareButton(), Qt::LeftButton);
        view()->share();
        EXPECT_FALSE(view()->isShareCopied());
        for (QAbstractButton *button : view()->quickShareButtons()) {
            EXPECT_FALSE(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        EXPECT_EQ(clipboardText(), u"kept"_s);
        EXPECT_TRUE(platform().workspace.openedUrls().isEmpty());
    }

    // The code arrives with the next snapshot: everything comes alive.
    setMirror(mirror(u"MIRA7K"_s));
    EXPECT_EQ(view()->shownCode(), u"MIRA7K"_s);
    EXPECT_TRUE(view()->shareButton()->isEnabled());
    EXPECT_TRUE(view()->quickShareButtons().first()->isEnabled());
}

TEST_F(ShareSheetViewTest, TheAccentAndBackdropFollowTheStreak)
{
    Mirror account = mirror(u"MIRA7K"_s);
    setMirror(account);
    EXPECT_EQ(MacShareSheetView::accent(0), AppColors::brandPrimary());
    EXPECT_EQ(view()->background()->colors(), AuraLevel::blobColorsForBackground(std::nullopt));

    account.streak = 3;
    setMirror(account);
    const std::optional<AuraLevel> level = AuraLevel::getCurrentLevel(3);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->dayRequirement(), 3);
    EXPECT_EQ(MacShareSheetView::accent(3), level->glowColor());
    EXPECT_EQ(view()->background()->colors(), AuraLevel::blobColorsForBackground(level));
}

TEST_F(ShareSheetViewTest, ServiceIconsAreReadOnceMissesIncluded)
{
    for (const auto &share : MacShareSheetView::quickShares({}, {})) {
        SCOPED_TRACE(share.iconName.toStdString());
        EXPECT_FALSE(MacShareSheetView::socialIcon(share.iconName).isNull()) << "drawn and in the bundle";
    }

    const QString root = tempPath() + u"/bundle"_s;
    ASSERT_TRUE(QDir().mkpath(root + u"/Images"_s));
    Bundle::setOverrideForTesting(root);
    EXPECT_TRUE(MacShareSheetView::socialIcon(u"social_new"_s).isNull());
    QFile file(root + u"/Images/social_new.svg"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4"/></svg>)");
    file.close();
    EXPECT_TRUE(MacShareSheetView::socialIcon(u"social_new"_s).isNull()) << "the miss is remembered";
    EXPECT_FALSE(MacShareSheetView::socialIcon(u"social_telegram"_s).isNull()) << "a hit too";
}

TEST_F(ShareSheetViewTest, TheSheetClosesByItsButtonOrEscape)
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(960, 800);
    m_window->show();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "close button");
        auto *view = new MacShareSheetView;
        auto *sheet = new Sheet(view, MacShareSheetView::sheetSize);
        SheetHost::of(m_window.get())->present(sheet);
        EXPECT_FALSE(sheet->closeButton()->isVisible()) << "the sheet's own button sits top-leading";
        EXPECT_EQ(view->closeButton()->geometry(), QRect(14, 14, 30, 30));
        QSignalSpy dismissed(sheet, &Sheet::dismissed);
        if (escape)
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            QTest::mouseClick(view->closeButton(), Qt::LeftButton);
        EXPECT_EQ(dismissed.count(), 1);
    }
}

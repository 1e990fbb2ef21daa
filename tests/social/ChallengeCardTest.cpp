#include <cmath>
#include <limits>

#include <QImage>
#include <QLabel>

#include "TamsoMac/Components/MacAuraAvatarRing.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "TamsoMac/Core/MacRemoteAvatarCache.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Social/MacChallengeAvatarBubble.h"
#include "TamsoMac/Views/Social/MacChallengeCard.h"
#include "TestEnvironment.h"

using namespace Qt::StringLiterals;
using Outcome = MacChallenge::Outcome;
using Content = SocialAvatarView::Content;

namespace {

const QString kMe = u"me"_s;
const QString kRival = u"rival"_s;

MacChallenge challenge(MacChallenge::Kind kind, const QString &status)
{
    MacChallenge c;
    c.id = u"c1"_s;
    c.kind = kind;
    c.typeRaw = u"moreTokens"_s;
    c.status = status;
    c.stake = 50;
    c.durationDays = 7;
    c.creatorUid = kMe;
    if (kind == MacChallenge::Kind::p2p) {
        c.opponentUid = kRival;
        c.creatorName = u"alex"_s;
        c.opponentName = u"mia.p"_s;
    }
    return c;
}

QImage solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

class ChallengeCardTest : public TamsoTest
{
protected:
    QDateTime now() { return clock().now(); }
    QDateTime inDays(double days) { return now().addSecs(qint64(days * 86'400)); }
};

TEST_F(ChallengeCardTest, TheBubbleShowsThePictureElseTheInitialElseTheSymbol)
{
    struct Case
    {
        const char *name;
        QImage image;
        std::optional<QString> initial;
        Content expected;
    };
    const QImage picture = solid(QSize(40, 80), Qt::red);
    const Case cases[] = {
        {"a picture wins over an initial", picture, u"A"_s, Content::picture},
        {"an initial without a picture", QImage(), u"A"_s, Content::initial},
        {"an empty initial counts as none", QImage(), u""_s, Content::symbol},
        {"nothing at all", QImage(), std::nullopt, Content::symbol},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MacChallengeAvatarBubble bubble(c.image, c.initial, 0);
        EXPECT_EQ(bubble.content(), c.expected);
        // The 56-point frame plus the ring's overflow, whatever it holds.
        EXPECT_EQ(bubble.size(), QSize(60, 60));
        EXPECT_EQ(bubble.avatar()->circleRect(), QRectF(4, 4, 52, 52));
    }
}

TEST_F(ChallengeCardTest, ANonSquarePictureCoversTheCircleEnlargedAndMovedDown)
{
    const QRectF circle(4, 4, 52, 52);
    const QRectF placed = SocialAvatarView::pictureRect(QSizeF(40, 80), circle, MacChallengeAvatarBubble::pictureZoom,
                                                        MacChallengeAvatarBubble::pictureDrop);
    // Cover: the short side meets the circle, then 15 % larger; the picture keeps its proportions.
    EXPECT_NEAR(placed.width(), 52 * 1.15, 1e-9);
    EXPECT_NEAR(placed.height(), 104 * 1.15, 1e-9);
    EXPECT_NEAR(placed.center().x(), circle.center().x(), 1e-9);
    EXPECT_NEAR(placed.center().y(), circle.center().y() + 3.64, 1e-9);
}

TEST_F(ChallengeCardTest, TheActiveFormTellsThePotAndWhatTheChallengeWaitsFor)
{
    struct Case
    {
        const char *name;
        MacChallenge challenge;
        QString uid;
        QString title;
        qint64 amount;
        QString caption;
        std::optional<QString> pending;
        std::optional<QString> time;
    };
    MacChallenge solo = challenge(MacChallenge::Kind::solo, u"active"_s);
    solo.startsAt = inDays(-1);
    solo.endsAt = now().addSecs(90'000);
    MacChallenge running = challenge(MacChallenge::Kind::p2p, u"active"_s);
    running.startsAt = inDays(-1);
    running.endsAt = now().addSecs(3 * 3600 + 12 * 60 + 59);
    MacChallenge soon = running;
    soon.startsAt = inDays(1);
    soon.endsAt = inDays(8);
    MacChallenge undated = running;
    undated.endsAt.reset();
    MacChallenge pending = challenge(MacChallenge::Kind::p2p, u"pending"_s);
    MacChallenge unnamed = running;
    unnamed.opponentName.reset();
    const Case cases[] = {
        {"solo: the stake itself, committed", solo, kMe, u"solo · 7d"_s, 50, u"committed"_s, std::nullopt,
         u"1d 1h left"_s},
        {"two players: the pot, prize", running, kMe, u"vs mia.p"_s, 100, u"prize"_s, std::nullopt, u"3h 12m left"_s},
        {"the opponent sees the creator's name", running, kRival, u"vs alex"_s, 100, u"prize"_s, std::nullopt,
         u"3h 12m left"_s},
        {"no name: friend", unnamed, kMe, u"vs friend"_s, 100, u"prize"_s, std::nullopt, u"3h 12m left"_s},
        {"not started yet", soon, kMe, u"vs mia.p"_s, 100, u"prize"_s, std::nullopt, u"starting soon"_s},
        {"started without an end: no time", undated, kMe, u"vs mia.p"_s, 100, u"prize"_s, std::nullopt, std::nullopt},
        {"pending, seen by its creator", pending, kMe, u"vs mia.p"_s, 100, u"prize"_s, u"waiting for opponent"_s,
         std::nullopt},
        {"pending, seen by the invited", pending, kRival, u"vs alex"_s, 100, u"prize"_s, u"respond on iphone"_s,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MacChallengeCard::Texts texts = MacChallengeCard::texts(c.challenge, c.uid, 0, now());
        EXPECT_EQ(texts.title, c.title);
        EXPECT_EQ(texts.stakeAmount, c.amount);
        EXPECT_EQ(texts.stakeCaption, c.caption);
        EXPECT_EQ(texts.pending, c.pending);
        EXPECT_EQ(texts.time, c.time);
    }
}

TEST_F(ChallengeCardTest, TimeLeftAndProgressFollowTheDates)
{
    struct TimeCase
    {
        qint64 seconds;
        QString text;
    };
    const TimeCase times[] = {{90'000, u"1d 1h left"_s}, {86'399, u"23h 59m left"_s}, {3'600, u"1h 0m left"_s},
                              {2'700, u"45m left"_s},    {59, u"0m left"_s},          {-500, u"0m left"_s}};
    for (const TimeCase &t : times) {
        SCOPED_TRACE(t.seconds);
        EXPECT_EQ(MacChallengeCard::timeRemaining(now().addSecs(t.seconds), now()), t.text);
    }

    EXPECT_EQ(MacChallengeCard::challengeProgress(std::nullopt, inDays(1), now()), 0);
    EXPECT_EQ(MacChallengeCard::challengeProgress(inDays(-1), std::nullopt, now()), 0);
    EXPECT_EQ(MacChallengeCard::challengeProgress(inDays(1), inDays(-1), now()), 1) << "start after end: full";
    EXPECT_DOUBLE_EQ(MacChallengeCard::challengeProgress(inDays(-1), inDays(3), now()), 0.25);
    EXPECT_EQ(MacChallengeCard::challengeProgress(inDays(1), inDays(3), now()), 0) << "not started";
    EXPECT_EQ(MacChallengeCard::challengeProgress(inDays(-3), inDays(-1), now()), 1) << "over";

    // An end already passed shows in full white.
    MacChallenge due = challenge(MacChallenge::Kind::solo, u"active"_s);
    due.startsAt = inDays(-2);
    due.endsAt = inDays(-0.1);
    EXPECT_TRUE(MacChallengeCard::texts(due, kMe, 0, now()).timeIsDue);
}

TEST_F(ChallengeCardTest, TheHistoryFormTellsTheResultRewardAndDate)
{
    struct Case
    {
        const char *name;
        MacChallenge challenge;
        QString uid;
        qint64 streak;
        QString result;
        QColor accent;
        bool highlighted;
        QString reward;
        MacAvatarFrame frame;
    };
    MacChallenge forfeited = challenge(MacChallenge::Kind::p2p, u"forfeited"_s);
    MacChallenge tie = challenge(MacChallenge::Kind::p2p, u"completed"_s);
    MacChallenge won = tie;
    won.winnerUid = kMe;
    MacChallenge soloWon = challenge(MacChallenge::Kind::solo, u"expired"_s);
    soloWon.soloWon = true;
    MacChallenge declined = challenge(MacChallenge::Kind::p2p, u"declined"_s);
    MacChallenge capital = challenge(MacChallenge::Kind::p2p, u"Active"_s);
    const QColor level365 = AuraLevel::getCurrentLevel(365)->glowColor();
    const Case cases[] = {
        {"forfeited: draw on blue", forfeited, kMe, 0, u"draw 🤝"_s, AppColors::systemBlue(), true,
         u"Challenge reward: 100 tokens"_s, MacAvatarFrame::mildHappy},
        {"completed without a winner: tie", tie, kMe, 0, u"tie 🤝"_s, AppColors::systemBlue(), true,
         u"Challenge reward: 100 tokens"_s, MacAvatarFrame::mildHappy},
        {"the winner, no streak: brand colour", won, kMe, 0, u"won 🏆"_s, AppColors::brandPrimary(), true,
         u"Challenge reward: 100 tokens"_s, MacAvatarFrame::bigJoy},
        {"the winner, 365 days: that level's glow", won, kMe, 365, u"won 🏆"_s, level365, true,
         u"Challenge reward: 100 tokens"_s, MacAvatarFrame::bigJoy},
        {"the loser: red", won, kRival, 0, u"lost 💔"_s, AppColors::systemRed(), true, u"Challenge reward: 100 tokens"_s,
         MacAvatarFrame::deepSad},
        {"solo expired and won: not highlighted", soloWon, kMe, 0, u"won 🏆"_s, AppColors::brandPrimary(), false,
         u"committed: 50 tokens"_s, MacAvatarFrame::bigJoy},
        {"declined: the status word", declined, kMe, 0, u"declined"_s, QColor::fromRgbF(1, 1, 1, 0.45f), false,
         u"Challenge reward: 100 tokens"_s, MacAvatarFrame::mildHappy},
        {"a capital Active is not active", capital, kMe, 0, u"active"_s, QColor::fromRgbF(1, 1, 1, 0.45f), false,
         u"Challenge reward: 100 tokens"_s, MacAvatarFrame::mildHappy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MacChallengeCard::isActiveForm(c.challenge));
        const MacChallengeCard::Texts texts = MacChallengeCard::texts(c.challenge, c.uid, c.streak, now());
        EXPECT_EQ(texts.result, c.result);
        EXPECT_EQ(texts.accent.rgba(), c.accent.rgba());
        EXPECT_EQ(texts.highlighted, c.highlighted);
        EXPECT_EQ(texts.reward, c.reward);
        EXPECT_EQ(MacChallengeCard::userFrame(c.challenge, c.uid), c.frame);
    }
}

TEST_F(ChallengeCardTest, TheTypeLineNamesTheAppAndTheDateFallsBack)
{
    MacChallenge c = challenge(MacChallenge::Kind::p2p, u"completed"_s);
    c.typeRaw = u"dontOpenApp"_s;
    c.appDisplayName = u"Instagram"_s;
    EXPECT_EQ(MacChallengeCard::typeLine(c), u"don't open app · instagram"_s);
    c.appDisplayName = u""_s;
    EXPECT_EQ(MacChallengeCard::typeLine(c), u"don't open app"_s);
    c.typeRaw = u"racePhones"_s;
    EXPECT_EQ(MacChallengeCard::typeLine(c), u"racePhones"_s);

    // 2026-03-10 is the fixed day.
    EXPECT_EQ(MacChallengeCard::dateLine(c, now()), u"Finished Mar 10"_s) << "no dates: today";
    c.createdAt = QDateTime(QDate(2026, 2, 3), QTime(12, 0));
    EXPECT_EQ(MacChallengeCard::dateLine(c, now()), u"Finished Feb 3"_s);
    c.endsAt = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
    EXPECT_EQ(MacChallengeCard::dateLine(c, now()), u"Finished Mar 1"_s);

    c.stake = std::numeric_limits<qint64>::max() / 2 + 1;
    EXPECT_EQ(MacChallengeCard::pot(c), std::numeric_limits<qint64>::max()) << "a damaged stake never wraps";
}

TEST_F(ChallengeCardTest, TheCardPicksItsFormAndTheUsersMoodPicture)
{
    const QImage joy = solid(QSize(64, 64), Qt::yellow);
    const QImage happy = solid(QSize(64, 64), Qt::green);
    MacAvatarStore::shared()->setLinkedFrames(
        {{MacAvatarFrame::bigJoy, joy}, {MacAvatarFrame::mildHappy, happy}, {MacAvatarFrame::deepSad, joy}});

    MacChallenge active = challenge(MacChallenge::Kind::solo, u"active"_s);
    MacChallengeCard activeCard(active, kMe, 3, u"A"_s, MacAvatarStore::shared());
    EXPECT_TRUE(activeCard.isActiveForm());
    EXPECT_EQ(activeCard.opponentBubble(), nullptr);
    EXPECT_EQ(activeCard.userBubble()->avatar()->face().image, happy);
    EXPECT_NE(activeCard.findChild<QWidget *>(u"progressBar"_s), nullptr);

    MacChallenge won = challenge(MacChallenge::Kind::p2p, u"completed"_s);
    won.winnerUid = kMe;
    MacChallengeCard historyCard(won, kMe, 3, u"A"_s, MacAvatarStore::shared());
    EXPECT_FALSE(historyCard.isActiveForm());
    EXPECT_EQ(historyCard.userBubble()->avatar()->face().image, joy);
    ASSERT_NE(historyCard.opponentBubble(), nullptr);
    EXPECT_EQ(historyCard.opponentBubble()->avatar()->face().initial, u"M"_s);
    EXPECT_EQ(historyCard.opponentBubble()->streak(), 0);
    EXPECT_EQ(historyCard.findChild<QLabel *>(u"rewardLine"_s)->text(), u"Challenge reward: 100 tokens"_s);

    // A pending challenge has no bar.
    MacChallengeCard pendingCard(challenge(MacChallenge::Kind::p2p, u"pending"_s), kMe, 3, std::nullopt,
                                 MacAvatarStore::shared());
    EXPECT_EQ(pendingCard.findChild<QWidget *>(u"progressBar"_s), nullptr);
    EXPECT_EQ(pendingCard.findChild<QLabel *>(u"pendingText"_s)->text(), u"waiting for opponent"_s);
}

TEST_F(ChallengeCardTest, TheFriendsBubbleShowsTheirInitialAndHidesTheUserBeneathIt)
{
    MacAvatarStore *store = MacAvatarStore::shared();
    store->setSelectedPresetId(store->presetIds().first());
    // The friend has a photo; the card still shows the letter, as the detail sheet does.
    const QString address = u"https://example.com/mia.png"_s;
    MacRemoteAvatarCache::shared()->insertForTesting(address, solid(QSize(20, 20), Qt::blue));
    MacFriendProfile rival;
    rival.uid = kRival;
    rival.displayName = u"mia.p"_s;
    rival.photoURL = address;
    MacFriendsMirror::shared()->setFriendsForTesting(QList<MacFriendProfile> {rival}, 0);

    for (const QString &status : {u"active"_s, u"completed"_s}) {
        SCOPED_TRACE(status.toStdString());
        const MacChallenge shown = challenge(MacChallenge::Kind::p2p, status);
        // The same card over the user's picture and over the user's letter in another ring.
        MacChallengeCard overPicture(shown, kMe, 3, u"A"_s, store);
        MacChallengeCard overLetter(shown, kMe, 400, u"A"_s, nullptr);
        for (MacChallengeCard *card : {&overPicture, &overLetter})
            card->resize(card->sizeHint().expandedTo(QSize(420, 120)));
        ASSERT_NE(overPicture.opponentBubble(), nullptr);
        ASSERT_EQ(overPicture.userBubble()->content(), Content::picture);
        ASSERT_EQ(overLetter.userBubble()->content(), Content::initial);
        EXPECT_EQ(overPicture.opponentBubble()->content(), Content::initial);
        EXPECT_EQ(overPicture.opponentBubble()->avatar()->face().initial, u"M"_s);

        // Wherever the friend's bubble lies, ring included, nothing of the user's shows through.
        const QImage a = overPicture.grab().toImage();
        const QImage b = overLetter.grab().toImage();
        const MacChallengeAvatarBubble *bubble = overPicture.opponentBubble();
        const QPointF centre = bubble->mapTo(&overPicture, QRectF(bubble->rect()).center());
        const qreal radius = bubble->avatar()->ring()->outerDiameter() / 2 - 1.5;
        int compared = 0;
        int differing = 0;
        for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); ++y) {
            for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); ++x) {
                if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius)
                    continue;
                ++compared;
                if (a.pixel(x, y) != b.pixel(x, y))
                    ++differing;
            }
        }
        EXPECT_GT(compared, 2000);
        EXPECT_EQ(differing, 0);
    }
}

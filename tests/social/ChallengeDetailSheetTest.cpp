#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "TamsoMac/Views/Social/MacChallengeDetailSheet.h"
#include "TestEnvironment.h"

using namespace Qt::StringLiterals;
using Sheet = MacChallengeDetailSheet;

namespace {

const QString kMe = u"me"_s;
const QString kRival = u"rival"_s;

MacChallenge challenge(MacChallenge::Kind kind, const QString &status, const QString &type = u"moreTokens"_s)
{
    MacChallenge c;
    c.id = u"c1"_s;
    c.kind = kind;
    c.typeRaw = type;
    c.status = status;
    c.stake = 250;
    c.durationDays = 7;
    c.creatorUid = kMe;
    if (kind == MacChallenge::Kind::p2p) {
        c.opponentUid = kRival;
        c.opponentName = u"Mia"_s;
        c.creatorScore = 1200;
        c.opponentScore = 800;
    } else {
        c.creatorScore = 900;
    }
    return c;
}

} // namespace

class ChallengeDetailSheetTest : public TamsoTest
{
};

TEST_F(ChallengeDetailSheetTest, HeadlineAndColumnsFollowTheResult)
{
    struct Case
    {
        const char *name;
        MacChallenge challenge;
        QString uid;
        QString first;
        std::optional<QString> second;
        // The user's column, then the friend's: badge room, winner, result and whether it is bright.
        bool badgeRoom;
        bool userWins;
        bool friendWins;
        std::optional<QString> userResult;
        bool userBright;
        bool friendBright;
    };
    MacChallenge won = challenge(MacChallenge::Kind::p2p, u"completed"_s);
    won.winnerUid = kMe;
    MacChallenge tie = challenge(MacChallenge::Kind::p2p, u"completed"_s);
    MacChallenge forfeited = challenge(MacChallenge::Kind::p2p, u"forfeited"_s);
    MacChallenge pending = challenge(MacChallenge::Kind::p2p, u"pending"_s);
    MacChallenge active = challenge(MacChallenge::Kind::p2p, u"active"_s);
    MacChallenge declined = challenge(MacChallenge::Kind::p2p, u"declined"_s);
    MacChallenge soloWon = challenge(MacChallenge::Kind::solo, u"completed"_s);
    soloWon.soloWon = true;
    const Case cases[] = {
        {"won", won, kMe, u"🏆"_s, u"you won!"_s, true, true, false, u"1200 tokens"_s, true, false},
        {"the same, seen by the loser", won, kRival, u"😔"_s, u"you lost!"_s, true, false, true, u"800 tokens"_s, false,
         true},
        {"completed without a winner", tie, kMe, u"🤝"_s, u"it's a tie!"_s, false, false, false, u"1200 tokens"_s,
         true, true},
        {"forfeited", forfeited, kMe, u"🤝"_s, u"draw"_s, false, false, false, u"1200 tokens"_s, true, true},
        {"pending, its creator", pending, kMe, u"more tokens"_s, u"waiting for opponent"_s, false, false, false,
         std::nullopt, false, false},
        {"pending, the invited", pending, kRival, u"more tokens"_s, u"respond on iphone"_s, false, false, false,
         std::nullopt, false, false},
        {"active: the type alone", active, kMe, u"more tokens"_s, std::nullopt, false, false, false, std::nullopt,
         false, false},
        {"declined: results without badges", declined, kMe, u"more tokens"_s, std::nullopt, false, false, false,
         u"1200 tokens"_s, true, true},
        {"solo won: no badge, bright", soloWon, kMe, u"🏆"_s, u"you won!"_s, false, true, false, u"900 tokens"_s, true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Sheet::Headline headline = Sheet::headline(c.challenge, c.uid);
        EXPECT_EQ(headline.first, c.first);
        EXPECT_EQ(headline.second, c.second);
        const Sheet::Player user = Sheet::userPlayer(c.challenge, c.uid, 0, u"A"_s);
        EXPECT_EQ(user.label, u"you"_s);
        EXPECT_EQ(user.hasBadgeRoom, c.badgeRoom);
        EXPECT_EQ(user.isWinner, c.userWins);
        EXPECT_EQ(user.result, c.userResult);
        EXPECT_EQ(user.resultIsBright, c.userBright);
        const std::optional<Sheet::Player> rival = Sheet::friendPlayer(c.challenge, c.uid);
        ASSERT_EQ(rival.has_value(), c.challenge.kind == MacChallenge::Kind::p2p);
        if (rival) {
            EXPECT_EQ(rival->hasBadgeRoom, c.badgeRoom);
            EXPECT_EQ(rival->isWinner, c.friendWins);
            EXPECT_EQ(rival->resultIsBright, c.friendBright);
            EXPECT_EQ(rival->streak, 0);
        }
    }
}

TEST_F(ChallengeDetailSheetTest, InfoRowsShowWhatTheChallengeHas)
{
    MacChallenge c = challenge(MacChallenge::Kind::p2p, u"active"_s, u"dontOpenApp"_s);
    c.stake = 5000;
    c.appDisplayName = u"Instagram"_s;
    c.startsAt = QDateTime(QDate(2026, 3, 3), QTime(10, 0));
    c.endsAt = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
    QStringList values;
    for (const Sheet::InfoRow &row : Sheet::infoRows(c))
        values.append(row.icon + u": "_s + row.value);
    EXPECT_EQ(values,
              (QStringList {u"trophy.fill: 10000 tokens"_s, u"app.badge.checkmark: instagram"_s, u"hourglass: 7 days"_s,
                            u"calendar: 3 Mar – 10 Mar"_s}));
    EXPECT_EQ(Sheet::metricLabel(c), std::nullopt);

    MacChallenge solo = challenge(MacChallenge::Kind::solo, u"active"_s, u"lessScrollTime"_s);
    solo.durationDays = 1;
    solo.appDisplayName = u""_s;
    values.clear();
    for (const Sheet::InfoRow &row : Sheet::infoRows(solo))
        values.append(row.icon + u": "_s + row.value);
    EXPECT_EQ(values, (QStringList {u"trophy.fill: 250 tokens"_s, u"hourglass: 1 day"_s}))
        << "a solo stake is not doubled; no app, no dates";
    EXPECT_EQ(Sheet::metricLabel(solo), u"scroll time"_s);
    solo.durationDays = 0;
    EXPECT_EQ(Sheet::infoRows(solo).size(), 1);
}

TEST_F(ChallengeDetailSheetTest, TheCloseButtonCallsOnCloseOncePerClick)
{
    int closes = 0;
    MacChallenge c = challenge(MacChallenge::Kind::p2p, u"completed"_s);
    c.winnerUid = kMe;
    Sheet sheet(c, kMe, 0, u"A"_s, nullptr, [&closes] { ++closes; });
    sheet.resize(Sheet::sheetSize);
    sheet.show();
    QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_NE(sheet.findChild<QWidget *>(u"winnerBadge"_s), nullptr);
    EXPECT_NE(sheet.findChild<QWidget *>(u"hiddenWinnerBadge"_s), nullptr) << "the friend's keeps its room";
    EXPECT_EQ(sheet.findChild<QWidget *>(u"liveNote"_s), nullptr);
}

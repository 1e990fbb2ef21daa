#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "SocialPageTest.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "TamsoMac/Core/MacRemoteAvatarCache.h"
#include "TamsoMac/Views/Social/MacLeaderboardPodium.h"
#include "TamsoMac/Views/Social/MacLeaderboardView.h"
#include "TamsoMac/Views/Social/SocialAvatarView.h"

using namespace Qt::StringLiterals;
using Period = MacRankingPeriod;

namespace {

MacRankingEntry entry(const QString &uid, std::optional<qint64> tokens = 100)
{
    MacRankingEntry e;
    e.uid = uid;
    e.displayName = uid.toUpper();
    e.nickname = u"nick-"_s + uid;
    e.tokensEarned = tokens;
    return e;
}

// Entries "p1" … "pN", with the user as "me" at `myPlace` (0 for none).
QList<MacRankingEntry> ranking(int count, int myPlace)
{
    QList<MacRankingEntry> entries;
    for (int place = 1; place <= count; ++place)
        entries.append(entry(place == myPlace ? u"me"_s : u"p%1"_s.arg(place), 1000 - place));
    return entries;
}

// Answers only when told, and (unlike the cloud loader) even after it was cancelled, so the page's own
// guard is what is tested.
struct ScriptedLoader
{
    struct Request
    {
        Period period;
        MacLeaderboardLoader::Completion completion;
    };
    QList<Request> requests;

    MacLeaderboardView::Loader loader()
    {
        return [this](Period period, const QObject *, MacLeaderboardLoader::Completion completion) {
            requests.append({period, std::move(completion)});
            return CloudCall();
        };
    }
};

QString labelIn(QWidget *column)
{
    auto *label = column->findChild<QLabel *>(u"podiumLabel"_s);
    return label ? label->text() : QString();
}

} // namespace

class LeaderboardViewTest : public SocialPageTest
{
protected:
    MacLeaderboardView *page(const QList<MacRankingEntry> &entries)
    {
        MacLeaderboardView *view = show(new MacLeaderboardView(scripted.loader()));
        EXPECT_EQ(scripted.requests.size(), 1) << "showing the page loads once";
        if (!scripted.requests.isEmpty())
            scripted.requests.last().completion(entries);
        return view;
    }

    ScriptedLoader scripted;
};

TEST_F(LeaderboardViewTest, FiguresAndTextsOfThePage)
{
    EXPECT_EQ(MacLeaderboardView::formatTokens(1234567), u"1\u00A0234\u00A0567"_s);
    EXPECT_EQ(MacLeaderboardView::emptyMessage(Period::day),
              u"no data yet. Claim your rewards to appear on the leaderboard."_s);
    EXPECT_EQ(MacLeaderboardView::emptyMessage(Period::week), u"no data for the last 7 days."_s);
    EXPECT_EQ(MacLeaderboardView::emptyMessage(Period::month), u"no data for the last 30 days."_s);
    EXPECT_EQ(MacLeaderboardView::myRankPosition(ranking(5, 4), u"me"_s), 4);
    EXPECT_EQ(MacLeaderboardView::myRankPosition(ranking(5, 4), std::nullopt), std::nullopt) << "not linked";
    EXPECT_TRUE(MacLeaderboardView::showsInviteAfterList(std::nullopt)) << "friends not loaded";
    EXPECT_TRUE(MacLeaderboardView::showsInviteAfterList(4));
    EXPECT_FALSE(MacLeaderboardView::showsInviteAfterList(5));
}

TEST_F(LeaderboardViewTest, PodiumRowsHighlightAndPinnedBarBySizeAndPlace)
{
    MacAccountManager::shared()->setLinkedUidForTesting(u"me"_s);
    struct Case
    {
        const char *name;
        int count;
        int myPlace;
        bool podium;
        QList<int> rows;
        std::optional<int> highlighted;
        std::optional<int> bar;
    };
    const Case cases[] = {
        {"one entry: a row, no podium", 1, 1, false, {1}, 1, std::nullopt},
        {"two entries: rows only, never a bar", 2, 2, false, {1, 2}, 2, std::nullopt},
        {"exactly three: the podium alone", 3, 3, true, {}, std::nullopt, std::nullopt},
        {"five, the user fifth: highlighted and pinned", 5, 5, true, {4, 5}, 5, 5},
        {"five, the user second: on the podium, no bar", 5, 2, true, {4, 5}, std::nullopt, std::nullopt},
        {"twelve, the user absent", 12, 0, true, {4, 5, 6, 7, 8, 9, 10, 11, 12}, std::nullopt, std::nullopt},
        {"twelve, the user eleventh", 12, 11, true, {4, 5, 6, 7, 8, 9, 10, 11, 12}, 11, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scripted.requests.clear();
        MacLeaderboardView *view = page(ranking(c.count, c.myPlace));
        EXPECT_EQ(view->contentState(), u"list"_s);
        EXPECT_EQ(view->showsPodium(), c.podium);
        EXPECT_EQ(view->rowPlaces(), c.rows);
        EXPECT_EQ(view->highlightedRow(), c.highlighted);
        EXPECT_EQ(view->rankBarPlace(), c.bar);
    }
}

TEST_F(LeaderboardViewTest, ThePodiumStandsSecondFirstThirdOnLevelPedestals)
{
    MacAccountManager::shared()->setLinkedUidForTesting(u"me"_s);
    QList<MacRankingEntry> entries = ranking(4, 2);
    entries[2].tokensEarned.reset();
    entries[2].nickname.reset();
    MacLeaderboardView *view = page(entries);
    auto *podium = view->findChild<MacLeaderboardPodium *>();
    ASSERT_NE(podium, nullptr);
    const QList<QWidget *> columns = podium->columnWidgets();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(labelIn(columns[0]), u"you"_s) << "second place, the user, on the left";
    EXPECT_EQ(labelIn(columns[1]), u"@nick-p1"_s) << "first in the middle, by nickname";
    EXPECT_EQ(labelIn(columns[2]), u"p3"_s) << "third on the right, by display name without a nickname";
    EXPECT_EQ(columns[2]->findChild<QLabel *>(u"podiumTokens"_s)->text(), u"no data"_s);

    // Let the layouts settle, as the first frame on screen would.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QList<int> heights;
    QList<int> bottoms;
    for (QWidget *pedestal : podium->pedestals()) {
        heights.append(pedestal->height());
        bottoms.append(pedestal->mapTo(podium, QPoint(0, pedestal->height())).y());
    }
    EXPECT_EQ(heights, (QList<int> {78, 108, 58}));
    EXPECT_EQ(bottoms.at(0), bottoms.at(1));
    EXPECT_EQ(bottoms.at(1), bottoms.at(2));
    EXPECT_EQ(columns[0]->width(), columns[2]->width()) << "equal shares of the width";
}

TEST_F(LeaderboardViewTest, AnAnswerForAPeriodTheUserHasLeftIsDropped)
{
    MacLeaderboardView *view = page(ranking(2, 0));
    ASSERT_EQ(view->entries().size(), 2);

    QTest::mouseClick(view->periodButtons().at(1), Qt::LeftButton);
    EXPECT_EQ(view->period(), Period::week);
    EXPECT_EQ(view->contentState(), u"loading"_s);
    EXPECT_EQ(view->entries().size(), 2) << "the old list stays behind the spinner";
    view->setPeriod(Period::month);
    view->setPeriod(Period::month);
    ASSERT_EQ(scripted.requests.size(), 3) << "the same period again loads nothing";
    EXPECT_EQ(scripted.requests.at(2).period, Period::month);

    scripted.requests.at(2).completion(ranking(5, 0));
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->entries().size(), 5);
    // The week's answer arrives last: it is not shown.
    scripted.requests.at(1).completion(ranking(1, 0));
    EXPECT_EQ(view->entries().size(), 5);
    EXPECT_EQ(view->period(), Period::month);
}

TEST_F(LeaderboardViewTest, TheFixturesRankingWithTheInviteWhileFriendsAreFew)
{
    linkFixtureAccount();
    MacLeaderboardView *view = show(new MacLeaderboardView());
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    // The user, Mia, Leo and Noor (Sam keeps off the leaderboard).
    ASSERT_EQ(view->entries().size(), 4);
    EXPECT_TRUE(view->showsPodium());
    EXPECT_EQ(view->rowPlaces(), QList<int> {4});
    ASSERT_TRUE(waitFor([] { return MacFriendsMirror::shared()->friends().has_value(); }));
    EXPECT_TRUE(view->showsInvite()) << "four friends";

    MacFriendsMirror::shared()->setFriendsForTesting(QList<MacFriendProfile>(5), 0);
    EXPECT_FALSE(view->showsInvite()) << "five friends";
    QTest::mouseClick(view->periodButtons().at(2), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
    EXPECT_EQ(view->period(), Period::month);
}

TEST_F(LeaderboardViewTest, AnEmptyListSaysSoAndInvites)
{
    MacLeaderboardView *view = page({});
    EXPECT_EQ(view->contentState(), u"empty"_s);
    EXPECT_EQ(view->findChild<QLabel *>(u"emptyMessage"_s)->text(), MacLeaderboardView::emptyMessage(Period::day));
    ASSERT_TRUE(view->showsInvite());
    QTest::mouseClick(view->findChild<QAbstractButton *>(u"inviteButton"_s), Qt::LeftButton);
    ASSERT_TRUE(view->showShareSheet());
    EXPECT_EQ(view->shareSheet()->sheetSize(), QSize(460, 720));
}

TEST_F(LeaderboardViewTest, ARefreshKeepsTheListWhereTheReaderLeftIt)
{
    MacAccountManager::shared()->setLinkedUidForTesting(u"me"_s);
    MacLeaderboardView *view = page(ranking(40, 0));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_NE(view->listScrollArea(), nullptr);
    QScrollBar *bar = view->listScrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 600) << "forty rows overflow the window";
    bar->setValue(600);

    // A friend's change (as each arriving photo does) builds the page anew.
    emit MacFriendsMirror::shared()->friendsChanged();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_NE(view->listScrollArea(), nullptr);
    EXPECT_EQ(view->listScrollArea()->verticalScrollBar()->value(), 600);

    // A new period starts from the top.
    view->setPeriod(Period::week);
    scripted.requests.last().completion(ranking(40, 0));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->listScrollArea()->verticalScrollBar()->value(), 0);
}

TEST_F(LeaderboardViewTest, TheUsersOwnPictureIsTheirPhotoElseTheCompanion)
{
    MacAccountManager::shared()->setLinkedUidForTesting(u"me"_s);
    ASSERT_FALSE(MacAvatarStore::shared()->presetIds().isEmpty());
    MacAvatarStore::shared()->setSelectedPresetId(MacAvatarStore::shared()->presetIds().first());
    const QImage companion = MacAvatarStore::shared()->image(MacAvatarFrame::mildHappy);
    ASSERT_FALSE(companion.isNull());
    const QString address = u"https://example.com/me.png"_s;
    QImage photo(20, 20, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    MacRemoteAvatarCache::shared()->insertForTesting(address, photo);

    struct Case
    {
        const char *name;
        int place;
        bool hasPhoto;
    };
    // Second place stands on the podium; fifth is a row and the pinned bar.
    const Case cases[] = {
        {"on the podium, with a photo", 2, true},
        {"on the podium, without one", 2, false},
        {"in the rows and the bar, with a photo", 5, true},
        {"in the rows and the bar, without one", 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scripted.requests.clear();
        QList<MacRankingEntry> entries = ranking(6, c.place);
        if (c.hasPhoto)
            entries[c.place - 1].profilePhotoURL = address;
        MacLeaderboardView *view = page(entries);
        QList<SocialAvatarView *> mine;
        if (c.place <= 3) {
            auto *podium = view->findChild<MacLeaderboardPodium *>();
            ASSERT_NE(podium, nullptr);
            mine = podium->columnWidgets().at(0)->findChildren<SocialAvatarView *>();
        } else {
            for (const QString &name : {u"row-5"_s, u"rankBar"_s}) {
                QWidget *row = view->findChild<QWidget *>(name);
                ASSERT_NE(row, nullptr) << name.toStdString();
                mine += row->findChildren<SocialAvatarView *>();
            }
        }
        ASSERT_FALSE(mine.isEmpty());
        for (SocialAvatarView *avatar : mine) {
            EXPECT_EQ(avatar->content(), SocialAvatarView::Content::picture) << "not the placeholder";
            EXPECT_TRUE(avatar->face().image == (c.hasPhoto ? photo : companion))
                << (c.hasPhoto ? "not the user's photo" : "not the companion");
        }
        // The others have no photo here: theirs stays the placeholder, never the user's companion.
        QWidget *other = view->findChild<QWidget *>(c.place <= 3 ? u"row-4"_s : u"row-6"_s);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->findChild<SocialAvatarView *>()->content(), SocialAvatarView::Content::symbol);
    }
}

TEST_F(LeaderboardViewTest, LongNamesEndInAnEllipsisAndThePodiumColumnsStayEqual)
{
    QList<MacRankingEntry> entries = ranking(5, 0);
    const QString longName = u"averyveryverylongnicknamethatgoesonandonwithoutanyend"_s;
    entries[0].nickname = longName;
    entries[4].displayName = longName.toUpper() + u" "_s + longName.toUpper();
    MacLeaderboardView *view = page(entries);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    auto *podium = view->findChild<MacLeaderboardPodium *>();
    ASSERT_NE(podium, nullptr);
    const QList<QWidget *> columns = podium->columnWidgets();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_NEAR(columns[0]->width(), columns[1]->width(), 1);
    EXPECT_NEAR(columns[1]->width(), columns[2]->width(), 1);

    struct Case
    {
        const char *name;
        PlainLabel *label;
        QWidget *within;
    };
    QWidget *row = view->findChild<QWidget *>(u"row-5"_s);
    ASSERT_NE(row, nullptr);
    const Case cases[] = {
        {"podium label", columns[1]->findChild<PlainLabel *>(u"podiumLabel"_s), columns[1]},
        {"row name", row->findChild<PlainLabel *>(u"name"_s), row},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.label, nullptr);
        EXPECT_TRUE(c.label->shownText().endsWith(u'\u2026')) << c.label->shownText().toStdString();
        EXPECT_LE(c.label->mapTo(c.within, QPoint(c.label->width(), 0)).x(), c.within->width());
    }
    // A short name is shown whole.
    EXPECT_EQ(columns[0]->findChild<PlainLabel *>(u"podiumLabel"_s)->shownText(), u"@nick-p2"_s);
}

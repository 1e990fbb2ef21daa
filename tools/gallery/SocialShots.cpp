#include <QVBoxLayout>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacChallengesMirror.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Social/MacChallengeCard.h"
#include "TamsoMac/Views/Social/MacChallengesView.h"
#include "TamsoMac/Views/Social/MacFriendsView.h"
#include "TamsoMac/Views/Social/MacLeaderboardView.h"
#include "platform/Scheduler.h"

namespace {

// The width of the challenges page's column: 560 less its side padding.
constexpr int kColumn = 504;
const QString kUid = QStringLiteral("gallery-uid");

// The fixture's challenges of one form, one card each, as the page lists them.
QWidget *cardColumn(bool active)
{
    auto *column = new QWidget();
    column->setFixedWidth(kColumn);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const MacChallenge &challenge : GalleryFixture::socialChallenges()) {
        if (MacChallengeCard::isActiveForm(challenge) != active)
            continue;
        layout->addWidget(new MacChallengeCard(challenge, kUid, MacDayStreakManager::shared()->currentStreak(),
                                               QStringLiteral("M"), MacAvatarStore::shared()));
    }
    return column;
}

MacChallengesView *challengesPage(MainWindow *main)
{
    main->setSidebarSelection(SidebarItem::challenges);
    return main->findChild<MacChallengesView *>();
}

// The page in the main window on a tab, from the fixture's challenges, or from `challenges` when given.
Shot challengesShot(const QString &name, MacChallengesView::Tab tab,
                    std::optional<QList<MacChallenge>> challenges = std::nullopt, bool delivered = true)
{
    return windowShot(
        name,
        [tab](MainWindow *main, GalleryFixture &) {
            if (MacChallengesView *page = challengesPage(main))
                page->setTab(tab);
        },
        [challenges, delivered](GalleryFixture &fixture) {
            if (!delivered) {
                fixture.linkAccount();
                return;
            }
            fixture.fillSocialMirrors();
            if (challenges)
                MacChallengesMirror::shared()->setChallengesForTesting(*challenges);
        });
}

// The detail sheet of one of the fixture's challenges, opened from its card.
Shot detailShot(const QString &name, const QString &challengeId)
{
    return windowShot(
        name,
        [challengeId](MainWindow *main, GalleryFixture &) {
            MacChallengesView *page = challengesPage(main);
            for (const MacChallenge &challenge : GalleryFixture::socialChallenges()) {
                if (page && challenge.id == challengeId)
                    page->select(challenge);
            }
        },
        [](GalleryFixture &fixture) { fixture.fillSocialMirrors(); });
}

// The friends page in the main window; `setUp` moves the fixture's mirrors on.
Shot friendsShot(const QString &name, std::function<void(GalleryFixture &)> setUp, bool inviting = false)
{
    return windowShot(
        name,
        [inviting](MainWindow *main, GalleryFixture &) {
            main->setSidebarSelection(SidebarItem::friends);
            if (auto *page = main->findChild<MacFriendsView *>(); page && inviting)
                page->setShowShareSheet(true);
        },
        std::move(setUp));
}

// A ranking of `count` made-up people around the fixture's own (the user at `myPlace`, 0 for none;
// with `ownPhoto`, the user has a profile photo of their own).
QList<MacRankingEntry> madeUpRanking(int count, int myPlace, bool ownPhoto = false)
{
    static const char *const names[]
        = {"Ava Lindqvist", "Jonas Weber", "Priya Nair", "Tom Hale", "Lena Sato", "Omar Haddad",
           "Chloe Martin",  "Ivan Petrov", "Sara Ruiz",  "Ben Cole", "Yuki Mori", "Nia Brooks"};
    const QList<MacRankingEntry> fixture = GalleryFixture::socialRanking(MacRankingPeriod::week);
    QList<MacRankingEntry> entries;
    for (int place = 1; place <= count; ++place) {
        MacRankingEntry entry;
        if (place == myPlace) {
            for (const MacRankingEntry &own : fixture) {
                if (own.uid == kUid)
                    entry = own;
            }
            if (ownPhoto)
                entry.profilePhotoURL = GalleryFixture::socialPhotoUrl(QStringLiteral("kai.png"));
        } else {
            const QString name = QString::fromLatin1(names[(place - 1) % 12]);
            entry.uid = QStringLiteral("made-up-%1").arg(place);
            entry.displayName = name;
            entry.nickname = name.section(QLatin1Char(' '), 0, 0).toLower() + QString::number(place);
            entry.currentStreak = (place * 37) % 120;
            // A friend's photo from the fixture now and then.
            if (place % 3 == 1)
                entry.profilePhotoURL
                    = GalleryFixture::socialPhotoUrl(place % 2 ? QStringLiteral("mia.png") : QStringLiteral("leo.png"));
        }
        entry.tokensEarned = place == count && count > 3 ? std::nullopt : std::optional<qint64>(9800 - place * 611);
        entries.append(entry);
    }
    return entries;
}

// The leaderboard in the main window; its loads answer with `entries` (the fixture's ranking for the
// period when none), on a later turn as the cloud does, or never while `loading`.
Shot leaderboardShot(const QString &name, std::optional<QList<MacRankingEntry>> entries = std::nullopt,
                     MacRankingPeriod period = MacRankingPeriod::day, bool loading = false)
{
    return windowShot(
        name,
        [period](MainWindow *main, GalleryFixture &) {
            main->setSidebarSelection(SidebarItem::leaderboard);
            if (auto *page = main->findChild<MacLeaderboardView *>())
                page->setPeriod(period);
        },
        [entries, loading](GalleryFixture &fixture) {
            fixture.fillSocialMirrors();
            MacLeaderboardView::setDefaultLoaderForTesting(
                [entries, loading](MacRankingPeriod asked, const QObject *context,
                                   MacLeaderboardLoader::Completion completion) {
                    if (!loading) {
                        const QList<MacRankingEntry> answer = entries.value_or(GalleryFixture::socialRanking(asked));
                        Scheduler::current().post(context, [completion, answer] { completion(answer); });
                    }
                    return CloudCall();
                });
        });
}

} // namespace

void addSocialShots(Gallery &gallery)
{
    using Tab = MacChallengesView::Tab;
    gallery.add(challengesShot(QStringLiteral("challenges-loading"), Tab::active, std::nullopt, false));
    gallery.add(challengesShot(QStringLiteral("challenges-active"), Tab::active));
    gallery.add(challengesShot(QStringLiteral("challenges-history"), Tab::history));
    gallery.add(challengesShot(QStringLiteral("challenges-empty-active"), Tab::active, QList<MacChallenge>()));
    gallery.add(challengesShot(QStringLiteral("challenges-empty-history"), Tab::history, QList<MacChallenge>()));
    gallery.add(detailShot(QStringLiteral("challenge-detail-won"), QStringLiteral("ch-scroll")));
    gallery.add(detailShot(QStringLiteral("challenge-detail-draw"), QStringLiteral("ch-forfeit")));
    gallery.add(detailShot(QStringLiteral("challenge-detail-pending"), QStringLiteral("ch-app")));
    gallery.add(detailShot(QStringLiteral("challenge-detail-active"), QStringLiteral("ch-tokens")));
    gallery.add(detailShot(QStringLiteral("challenge-detail-solo-lost"), QStringLiteral("solo-app")));

    for (const bool active : {true, false}) {
        gallery.add(
            Shot {.name = active ? QStringLiteral("challenge-cards-active") : QStringLiteral("challenge-cards-history"),
                  .make = [active](GalleryFixture &) { return onBackdrop(cardColumn(active)); },
                  .size = {},
                  .setUp = [](GalleryFixture &fixture) { fixture.fillSocialMirrors(); }});
    }

    gallery.add(
        friendsShot(QStringLiteral("friends-list"), [](GalleryFixture &fixture) { fixture.fillSocialMirrors(); }));
    gallery.add(friendsShot(QStringLiteral("friends-loading"), [](GalleryFixture &fixture) {
        fixture.linkAccount();
        MacFriendsMirror::shared()->setFriendsForTesting(std::nullopt, 1);
    }));
    gallery.add(friendsShot(QStringLiteral("friends-empty"), [](GalleryFixture &fixture) {
        fixture.linkAccount();
        MacFriendsMirror::shared()->setFriendsForTesting(QList<MacFriendProfile>(), 0);
    }));
    gallery.add(friendsShot(
        QStringLiteral("friends-invite"), [](GalleryFixture &fixture) { fixture.fillSocialMirrors(); }, true));

    gallery.add(leaderboardShot(QStringLiteral("leaderboard-fixture-week"), std::nullopt, MacRankingPeriod::week));
    gallery.add(leaderboardShot(QStringLiteral("leaderboard-one"), madeUpRanking(1, 1)));
    gallery.add(leaderboardShot(QStringLiteral("leaderboard-three"), madeUpRanking(3, 2)));
    gallery.add(leaderboardShot(QStringLiteral("leaderboard-three-own-photo"), madeUpRanking(3, 2, true)));
    gallery.add(leaderboardShot(QStringLiteral("leaderboard-twelve"), madeUpRanking(12, 11), MacRankingPeriod::month));
    gallery.add(leaderboardShot(QStringLiteral("leaderboard-twelve-own-photo"), madeUpRanking(12, 11, true),
                                MacRankingPeriod::month));
    gallery.add(leaderboardShot(QStringLiteral("leaderboard-empty"), QList<MacRankingEntry>()));
    gallery.add(leaderboardShot(QStringLiteral("leaderboard-loading"), std::nullopt, MacRankingPeriod::day, true));
}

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
}

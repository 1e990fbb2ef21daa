#include <QVBoxLayout>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Views/Social/MacChallengeCard.h"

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

} // namespace

void addSocialShots(Gallery &gallery)
{
    for (const bool active : {true, false}) {
        gallery.add(
            Shot {.name = active ? QStringLiteral("challenge-cards-active") : QStringLiteral("challenge-cards-history"),
                  .make = [active](GalleryFixture &) { return onBackdrop(cardColumn(active)); },
                  .size = {},
                  .setUp = [](GalleryFixture &fixture) { fixture.fillSocialMirrors(); }});
    }
}

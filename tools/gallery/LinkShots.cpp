#include <QPainter>
#include <QVBoxLayout>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Social/MacLinkAccountView.h"
#include "TamsoMac/Views/Social/MacQRPairingView.h"
#include "TamsoMac/Views/Social/MacShareSheetView.h"

using namespace std::chrono_literals;
using PairingState = MacAccountManager::PairingState;

namespace {

constexpr int kRoom = 24;

// A sheet as a window presents it: on the window's content, dimmed behind it.
class DimmedWindow final : public QWidget
{
public:
    DimmedWindow(QWidget *view, const QSize &sheetSize)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(kRoom, kRoom, kRoom, kRoom);
        auto *sheet = new Sheet(view, sheetSize);
        sheet->setFixedSize(sheetSize);
        layout->addWidget(sheet, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(26, 31, 46));
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(SheetHost::backdropOpacity)));
    }
};

QSize roomFor(const QSize &sheet)
{
    return sheet + QSize(2 * kRoom, 2 * kRoom);
}

Shot pairingShot(const QString &name, std::function<void(GalleryFixture &)> setUp,
                 std::optional<PairingState> pairing = std::nullopt)
{
    return Shot {.name = name,
                 .make =
                     [](GalleryFixture &) {
                         return new DimmedWindow(new MacQRPairingView(MacAccountManager::shared()),
                                                 MainWindow::pairingSheetSize);
                     },
                 .size = roomFor(MainWindow::pairingSheetSize),
                 .setUp = std::move(setUp),
                 // The sheet starts a pairing when it shows; the state the picture needs replaces it.
                 .shown =
                     [pairing](QWidget *, GalleryFixture &fixture) {
                         if (pairing) {
                             MacAccountManager::shared()->setPairingForTesting(*pairing);
                             fixture.runPending();
                         }
                     }};
}

MacAccountManager::MirroredAccount mirrorWith(const QString &code, qint64 invites, const QSet<QString> &claimed)
{
    MacAccountManager::MirroredAccount mirror = *MacAccountManager::shared()->mirror();
    mirror.referralCode = code;
    mirror.inviteCount = invites;
    mirror.claimedRewards = claimed;
    return mirror;
}

Shot shareShot(const QString &name, std::function<void(GalleryFixture &)> setUp,
               std::function<void(MacShareSheetView *)> act = {})
{
    return Shot {
        .name = name,
        .make = [](GalleryFixture &) { return new DimmedWindow(new MacShareSheetView, MacShareSheetView::sheetSize); },
        .size = roomFor(MacShareSheetView::sheetSize),
        .setUp = std::move(setUp),
        .shown =
            [act](QWidget *widget, GalleryFixture &fixture) {
                if (!act)
                    return;
                if (auto *view = widget->findChild<MacShareSheetView *>())
                    act(view);
                fixture.runPending();
            },
        .settle = 1s};
}

void linkedWith(GalleryFixture &fixture, const QString &code, qint64 invites, const QSet<QString> &claimed)
{
    fixture.linkAccount();
    MacAccountManager::shared()->setMirrorForTesting(mirrorWith(code, invites, claimed));
    fixture.runPending();
}

} // namespace

void addLinkShots(Gallery &gallery)
{
    gallery.add(pairingShot(QStringLiteral("pairing-starting"), {}, PairingState::creating()));
    gallery.add(pairingShot(QStringLiteral("pairing-waiting"), {},
                            PairingState::waiting(QStringLiteral("gallery-7Yt2wQ"), QStringLiteral("K7QM2XPA"))));
    gallery.add(pairingShot(QStringLiteral("pairing-failed"), {}, PairingState::failed()));
    gallery.add(pairingShot(QStringLiteral("pairing-unconfigured"), {}, PairingState::unavailable()));
    gallery.add(pairingShot(QStringLiteral("pairing-signing-in"), {}, PairingState::signingIn()));
    gallery.add(pairingShot(QStringLiteral("pairing-linked"), [](GalleryFixture &fixture) { fixture.linkAccount(); }));

    gallery.add(Shot {.name = QStringLiteral("link-card-coming-soon"),
                      .make = [](GalleryFixture &) -> QWidget * {
                          auto *card = new MacLinkAccountView(
                              QStringLiteral("person.2.fill"), tamsoText(QStringLiteral("friends")),
                              tamsoText(QStringLiteral("add friends and keep each other accountable.")),
                              MainWindow::auraColor(MacDayStreakManager::shared()->currentStreak()));
                          return onBackdrop(card, {}, Placement::fullWidth);
                      },
                      .size = {720, 620}});

    gallery.add(shareShot(QStringLiteral("share-no-code"), [](GalleryFixture &fixture) { fixture.linkAccount(); }));
    gallery.add(shareShot(QStringLiteral("share-first-invite-ahead"),
                          [](GalleryFixture &fixture) { linkedWith(fixture, QStringLiteral("MIRA7K"), 0, {}); }));
    gallery.add(shareShot(QStringLiteral("share-reward-to-claim"),
                          [](GalleryFixture &fixture) { linkedWith(fixture, QStringLiteral("MIRA7K"), 2, {}); }));
    gallery.add(shareShot(QStringLiteral("share-rewards-claimed"), [](GalleryFixture &fixture) {
        linkedWith(fixture, QStringLiteral("MIRA7K"), 3,
                   {QStringLiteral("nebula_aura"), QStringLiteral("tokens_5000")});
    }));
    gallery.add(shareShot(
        QStringLiteral("share-code-copied"),
        [](GalleryFixture &fixture) {
            linkedWith(fixture, QStringLiteral("MIRA7K"), 1, {QStringLiteral("nebula_aura")});
        },
        [](MacShareSheetView *view) { view->copyCode(); }));
    gallery.add(shareShot(
        QStringLiteral("share-invitation-copied"),
        [](GalleryFixture &fixture) { linkedWith(fixture, QStringLiteral("MIRA7K"), 1, {}); },
        [](MacShareSheetView *view) { view->share(); }));
}

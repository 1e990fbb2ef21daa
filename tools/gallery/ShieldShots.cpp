#include <QPainter>
#include <QVBoxLayout>

#include <memory>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "ShieldWindowRecorder.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Views/Shield/ShieldOverlayView.h"

namespace {

// A laptop screen; the shield covers the whole of it.
constexpr QSize kScreen {1280, 800};

enum class Blocked { app, site };

// The shield is see-through: it dims the desktop behind it. A plain light desktop with one window
// stands in for what the user was looking at, so the picture shows how much of it still shows.
class DesktopStandIn final : public QWidget
{
public:
    explicit DesktopStandIn(QWidget *shield)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(shield);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x9A, 0xA8, 0xB8));
        const QRect window = rect().adjusted(width() / 8, height() / 8, -width() / 8, -height() / 8);
        painter.fillRect(window, QColor(0xF4, 0xF5, 0xF7));
        painter.fillRect(window.left(), window.top(), window.width(), 36, QColor(0xDD, 0xE1, 0xE6));
        painter.fillRect(window.left(), window.top() + 36, window.width() / 4, window.height() - 36,
                         QColor(0xE8, 0xEB, 0xEF));
    }
};

// The card as the blocker raises it for the blocked app or site coming to the front.
QWidget *raisedShield(GalleryFixture &fixture, Blocked blocked)
{
    ShieldWindowManager *manager = ShieldWindowManager::shared();
    std::optional<ShieldContent> content;
    {
        ShieldWindowRecorder recorder(manager);
        if (blocked == Blocked::app)
            fixture.sandbox().platform().workspace.activate(fixture.runningApp(GalleryFixture::telegram));
        else
            AppBlocker::shared()->handleBlockedDomain(GalleryFixture::instagram, GalleryFixture::browser);
        fixture.runPending();
        if (recorder.current())
            content = recorder.current()->content;
        manager->setWindowFactory({});
    }
    return content ? new DesktopStandIn(new ShieldOverlayView(*content, {}, {})) : nullptr;
}

Shot shieldShot(const QString &name, Blocked blocked, std::function<void(GalleryFixture &)> setUp)
{
    return Shot {.name = name,
                 .make = [blocked](GalleryFixture &fixture) { return raisedShield(fixture, blocked); },
                 .size = kScreen,
                 .setUp = std::move(setUp)};
}

} // namespace

void addShieldShots(Gallery &gallery)
{
    const auto soft = [](GalleryFixture &fixture) { fixture.startSoftSession(); };
    const auto hard = [](GalleryFixture &fixture) { fixture.startHardSession(); };
    gallery.add(shieldShot(QStringLiteral("shield-soft-app"), Blocked::app, soft));
    gallery.add(shieldShot(QStringLiteral("shield-soft-site"), Blocked::site, soft));
    gallery.add(shieldShot(QStringLiteral("shield-soft-app-unaffordable"), Blocked::app, [](GalleryFixture &fixture) {
        fixture.startSoftSession();
        fixture.spendSoftUnlocksBeyondBalance();
    }));
    gallery.add(shieldShot(QStringLiteral("shield-soft-app-syncing"), Blocked::app, [](GalleryFixture &fixture) {
        fixture.startSoftSession();
        fixture.linkAccountAwaitingBalance();
    }));
    gallery.add(shieldShot(QStringLiteral("shield-hard-app"), Blocked::app, hard));
    gallery.add(shieldShot(QStringLiteral("shield-hard-site"), Blocked::site, hard));
}

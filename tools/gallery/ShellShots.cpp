#include <QPainter>
#include <QWidget>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Shell/MenuBarLabel.h"
#include "TamsoMac/Views/Shell/MenuBarView.h"
#include "platform/UserDefaults.h"

namespace {

// The tray icon as a panel shows it, at the two sizes desktop panels commonly give it, on a dark or
// a light panel.
class TrayStrip final : public QWidget
{
public:
    explicit TrayStrip(const QColor &panel = QColor(0x2B, 0x2B, 0x2E))
        : m_panel(panel)
    {
        setFixedSize(96, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_panel);
        const auto text = MenuBarLabel::text(ScreenTimeTracker::shared()->totalSocialSecondsToday());
        int x = 12;
        for (int side : {22, 32}) {
            const QImage image = MenuBarLabel::image(text, side, devicePixelRatioF());
            painter.drawImage(QPoint(x, (height() - side) / 2), image);
            x += side + 16;
        }
    }

private:
    QColor m_panel;
};

const QColor kLightPanel(0xEC, 0xEC, 0xEE);

Shot trayPanelShot(const QString &name, std::function<void(GalleryFixture &)> setUp)
{
    return Shot {.name = name,
                 .make = [](GalleryFixture &) { return new MenuBarView({}, {}); },
                 .size = {},
                 .setUp = std::move(setUp)};
}

} // namespace

void addShellShots(Gallery &gallery)
{
    gallery.add(Shot {.name = QStringLiteral("window-onboarding"),
                      .make = [](GalleryFixture &) { return new TamsoWindowGroup({}); },
                      .size = TamsoWindowGroup::defaultSize,
                      .setUp = [](GalleryFixture &fixture) { fixture.resetOnboarding(); }});

    for (SidebarItem item : allSidebarItems()) {
        gallery.add(windowShot(QStringLiteral("main-") + rawValue(item),
                               [item](MainWindow *main, GalleryFixture &) { main->setSidebarSelection(item); }));
    }
    gallery.add(windowShot(
        QStringLiteral("main-friends-linked"),
        [](MainWindow *main, GalleryFixture &) { main->setSidebarSelection(SidebarItem::friends); },
        [](GalleryFixture &fixture) { fixture.linkAccount(); }));

    gallery.add(windowShot(QStringLiteral("sheet-summary-soft"), [](MainWindow *, GalleryFixture &) {
        SessionSummaryWindowManager::shared()->showSoft(GalleryFixture::softSummary());
    }));
    gallery.add(windowShot(QStringLiteral("sheet-summary-hard"), [](MainWindow *, GalleryFixture &) {
        SessionSummaryWindowManager::shared()->showHard(GalleryFixture::hardSummary());
    }));
    gallery.add(windowShot(QStringLiteral("sheet-summary-surrender"), [](MainWindow *, GalleryFixture &) {
        SessionSummaryWindowManager::shared()->showSurrender(GalleryFixture::surrenderSummary());
    }));
    gallery.add(windowShot(QStringLiteral("sheet-pairing"),
                           [](MainWindow *main, GalleryFixture &) { main->setShowQRPairing(true); }));
    gallery.add(windowShot(QStringLiteral("sheet-aura-info"),
                           [](MainWindow *main, GalleryFixture &) { main->setShowAuraInfo(true); }));
    // Scrolled: the path passes under the sheet's rounded top and its back button.
    gallery.add(windowShot(QStringLiteral("sheet-aura-info-scrolled"), [](MainWindow *main, GalleryFixture &fixture) {
        main->setShowAuraInfo(true);
        fixture.runPending();
        scrollFirstAreaBy(main->window(), 260);
    }));

    gallery.add(trayPanelShot(QStringLiteral("tray-panel-awareness"), {}));
    gallery.add(
        trayPanelShot(QStringLiteral("tray-panel-soft"), [](GalleryFixture &fixture) { fixture.startSoftSession(); }));
    gallery.add(
        trayPanelShot(QStringLiteral("tray-panel-hard"), [](GalleryFixture &fixture) { fixture.startHardSession(); }));
    gallery.add(Shot {
        .name = QStringLiteral("tray-label"), .make = [](GalleryFixture &) { return new TrayStrip; }, .size = {}});
    gallery.add(
        Shot {.name = QStringLiteral("tray-label-symbol-only"),
              .make = [](GalleryFixture &) { return new TrayStrip; },
              .size = {},
              .setUp = [](GalleryFixture &) { UserDefaults::standard()->set(MenuBarLabel::showMinutesKey, false); }});
    gallery.add(Shot {.name = QStringLiteral("tray-label-light-panel"),
                      .make = [](GalleryFixture &) { return new TrayStrip(kLightPanel); },
                      .size = {}});
    gallery.add(
        Shot {.name = QStringLiteral("tray-label-symbol-only-light-panel"),
              .make = [](GalleryFixture &) { return new TrayStrip(kLightPanel); },
              .size = {},
              .setUp = [](GalleryFixture &) { UserDefaults::standard()->set(MenuBarLabel::showMinutesKey, false); }});
}

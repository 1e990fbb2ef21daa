#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"
#include "TamsoMac/Views/Onboarding/MacPermissionsSheet.h"
#include "TamsoMac/Views/Onboarding/MacReadyPage.h"
#include "TamsoMac/Views/Onboarding/MacTrackedAppsPicker.h"
#include "TamsoMac/Views/Onboarding/MacWelcomePage.h"

using namespace std::chrono_literals;

namespace {

const QString kChromium = QStringLiteral("org.chromium.Chromium");
const QString kBrave = QStringLiteral("com.brave.Browser");

// One more installed app, with a plain tile of its initial.
InstalledApplication extraApp(const QString &bundleId, const QString &name, const QColor &color)
{
    return {bundleId, name, GalleryFixture::initialTile(name, color),
            QStringLiteral("/usr/share/applications/") + bundleId + QStringLiteral(".desktop")};
}

// A first run on a desktop with more apps and three browsers installed.
void firstRun(GalleryFixture &fixture)
{
    fixture.resetOnboarding();
    FakeWorkspace &workspace = fixture.sandbox().platform().workspace;
    QList<InstalledApplication> apps = workspace.installedApplications();
    apps.append(
        extraApp(QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("WhatsApp"), QColor(0x25, 0xA2, 0x5A)));
    apps.append(
        extraApp(QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack"), QColor(0x61, 0x1F, 0x69)));
    apps.append(extraApp(kChromium, QStringLiteral("Chromium"), QColor(0x3B, 0x78, 0xE7)));
    apps.append(extraApp(kBrave, QStringLiteral("Brave"), QColor(0xE0, 0x4B, 0x1F)));
    apps.append(
        extraApp(QStringLiteral("org.gnome.Calculator"), QStringLiteral("Calculator"), QColor(0x55, 0x5B, 0x66)));
    apps.append(extraApp(QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"), QColor(0x8A, 0x6D, 0x3B)));
    apps.append(extraApp(QStringLiteral("org.gimp.GIMP"), QStringLiteral("GIMP"), QColor(0x6B, 0x5B, 0x4B)));
    workspace.setInstalledApplications(apps);
    // Nothing granted yet.
    fixture.sandbox().platform().accessibility.setTrusted(false);
}

MacOnboardingView *flowOf(QWidget *widget)
{
    auto *group = qobject_cast<TamsoWindowGroup *>(widget);
    return group ? qobject_cast<MacOnboardingView *>(group->content()) : nullptr;
}

QWidget *window(GalleryFixture &)
{
    return new TamsoWindowGroup({});
}

// The flow walked to a page the way a user gets there.
void toPermissions(MacOnboardingView *flow)
{
    flow->chooseNewUser();
    flow->introFinished();
}

void toPicker(MacOnboardingView *flow)
{
    toPermissions(flow);
    flow->permissionsContinued();
}

void toReady(MacOnboardingView *flow)
{
    toPicker(flow);
    flow->pickerConfirmed();
}

Shot flowShot(const QString &name, std::function<void(MacOnboardingView *, GalleryFixture &)> shown,
              std::function<void(GalleryFixture &)> setUp = {})
{
    return Shot {.name = name,
                 .make = window,
                 .size = TamsoWindowGroup::defaultSize,
                 .setUp =
                     [setUp](GalleryFixture &fixture) {
                         firstRun(fixture);
                         if (setUp)
                             setUp(fixture);
                     },
                 .shown =
                     [shown](QWidget *widget, GalleryFixture &fixture) {
                         if (MacOnboardingView *flow = flowOf(widget); flow && shown)
                             shown(flow, fixture);
                     }};
}

// A page alone over the flow's backdrop, below the flow's empty top band.
class PageOnBackdrop final : public QWidget
{
public:
    explicit PageOnBackdrop(QWidget *page)
        : m_background(new TamsoAnimatedBackground({}, 1.0, false, this))
        , m_page(page)
    {
        page->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_background->setGeometry(rect());
        m_page->setGeometry(0, MacOnboardingView::topSpace, width(), height() - MacOnboardingView::topSpace);
    }

private:
    TamsoAnimatedBackground *m_background;
    QWidget *m_page;
};

void setPermission(GalleryFixture &fixture, const QString &browser, BrowserScripting::Permission permission)
{
    fixture.sandbox().platform().browserScripting.setPermission(browser, permission);
}

} // namespace

void addOnboardingShots(Gallery &gallery)
{
    gallery.add(flowShot(QStringLiteral("onboarding-welcome"), {}));
    gallery.add(
        Shot {.name = QStringLiteral("onboarding-welcome-without-logo"),
              .make = [](GalleryFixture &) -> QWidget * { return new PageOnBackdrop(new MacWelcomePage({}, {}, {})); },
              .size = TamsoWindowGroup::defaultSize,
              .setUp = firstRun});
    gallery.add(flowShot(QStringLiteral("onboarding-pairing-sheet"),
                         [](MacOnboardingView *flow, GalleryFixture &) { flow->choosePhoneUser(); }));

    gallery.add(flowShot(QStringLiteral("onboarding-permissions-nothing-granted"),
                         [](MacOnboardingView *flow, GalleryFixture &) { toPermissions(flow); }));
    gallery.add(flowShot(
        QStringLiteral("onboarding-permissions-mixed"),
        [](MacOnboardingView *flow, GalleryFixture &) { toPermissions(flow); },
        [](GalleryFixture &fixture) {
            fixture.sandbox().platform().accessibility.setTrusted(true);
            setPermission(fixture, GalleryFixture::browser, BrowserScripting::Permission::Granted);
            setPermission(fixture, kChromium, BrowserScripting::Permission::RestartRequired);
            setPermission(fixture, kBrave, BrowserScripting::Permission::Denied);
        }));
    gallery.add(flowShot(
        QStringLiteral("onboarding-permissions-all-granted"),
        [](MacOnboardingView *flow, GalleryFixture &) { toPermissions(flow); },
        [](GalleryFixture &fixture) {
            fixture.sandbox().platform().accessibility.setTrusted(true);
            for (const QString &browser : {GalleryFixture::browser, kChromium, kBrave})
                setPermission(fixture, browser, BrowserScripting::Permission::Granted);
        }));
    gallery.add(
        flowShot(QStringLiteral("onboarding-permissions-phone-user"), [](MacOnboardingView *flow, GalleryFixture &) {
            flow->choosePhoneUser();
            if (Sheet *sheet = flow->qrSheet())
                sheet->dismiss();
        }));

    gallery.add(flowShot(QStringLiteral("onboarding-picker"),
                         [](MacOnboardingView *flow, GalleryFixture &) { toPicker(flow); }));
    gallery.add(flowShot(QStringLiteral("onboarding-picker-new-site"), [](MacOnboardingView *flow, GalleryFixture &) {
        toPicker(flow);
        if (auto *picker = qobject_cast<MacTrackedAppsPicker *>(flow->currentPage()))
            picker->setSearch(QStringLiteral("https://www.Example.org/feed"));
    }));
    gallery.add(
        flowShot(QStringLiteral("onboarding-picker-search-apps"), [](MacOnboardingView *flow, GalleryFixture &) {
            toPicker(flow);
            if (auto *picker = qobject_cast<MacTrackedAppsPicker *>(flow->currentPage()))
                picker->setSearch(QStringLiteral("app"));
        }));
    gallery.add(flowShot(QStringLiteral("onboarding-picker-no-match"), [](MacOnboardingView *flow, GalleryFixture &) {
        toPicker(flow);
        if (auto *picker = qobject_cast<MacTrackedAppsPicker *>(flow->currentPage()))
            picker->setSearch(QStringLiteral("qqqq"));
    }));
    gallery.add(flowShot(
        QStringLiteral("onboarding-picker-too-few"), [](MacOnboardingView *flow, GalleryFixture &) { toPicker(flow); },
        [](GalleryFixture &) {
            SocialSelection *selection = SocialSelection::shared();
            selection->setDomains({GalleryFixture::youtube});
            selection->setBundleIds({GalleryFixture::telegram});
        }));

    gallery.add(
        flowShot(QStringLiteral("onboarding-ready"), [](MacOnboardingView *flow, GalleryFixture &) { toReady(flow); }));
    gallery.add(
        Shot {.name = QStringLiteral("onboarding-ready-without-store-card"),
              .make = [](GalleryFixture &) -> QWidget * { return new PageOnBackdrop(new MacReadyPage({}, {}, {})); },
              .size = TamsoWindowGroup::defaultSize,
              .setUp = firstRun});

    // The settings open the step again as a sheet, over the backdrop of the user's aura.
    gallery.add(Shot {
        .name = QStringLiteral("onboarding-permissions-sheet"),
        .make = window,
        .size = TamsoWindowGroup::defaultSize,
        .setUp =
            [](GalleryFixture &fixture) {
                fixture.sandbox().platform().accessibility.setTrusted(true);
                setPermission(fixture, GalleryFixture::browser, BrowserScripting::Permission::NotDetermined);
            },
        .shown = [](QWidget *widget, GalleryFixture &) { SheetHost::of(widget)->present(new MacPermissionsSheet); }});
}

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/ToggleSwitch.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/UpdateToastModel.h"
#include "TamsoMac/Core/UpdateToastState.h"
#include "TamsoMac/Models/RoadmapDocument.h"
#include "TamsoMac/Views/Shell/MacContactSheet.h"
#include "TamsoMac/Views/Shell/MacRoadmapSheet.h"
#include "TamsoMac/Views/Shell/MacTrackedAppsSheet.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Shell/SettingsView.h"
#include "TamsoMac/Views/Shell/UpdateToastView.h"
#include "TestSandbox.h"
#include "platform/UserDefaults.h"

namespace {

using Kind = SettingsView::SheetKind;

// The whole page, every card in view.
const QSize kPageSize(720, 1140);

Shot pageShot(const QString &name, std::function<void(GalleryFixture &)> setUp,
              std::function<void(QWidget *, GalleryFixture &)> shown = {})
{
    return Shot {.name = name,
                 .make = [](GalleryFixture &) { return onBackdrop(new SettingsView(), {}, Placement::fullWidth); },
                 .size = kPageSize,
                 .setUp = std::move(setUp),
                 .shown = std::move(shown)};
}

SettingsView *settingsOf(QWidget *widget)
{
    auto *group = qobject_cast<TamsoWindowGroup *>(widget);
    auto *main = group ? qobject_cast<MainWindow *>(group->content()) : nullptr;
    if (!main)
        return nullptr;
    main->setSidebarSelection(SidebarItem::settings);
    return qobject_cast<SettingsView *>(main->currentPage());
}

template<typename T> T *contentOf(SettingsView *settings, Kind kind)
{
    Sheet *sheet = settings ? settings->sheet(kind) : nullptr;
    return sheet ? qobject_cast<T *>(sheet->content()) : nullptr;
}

// A sheet of the settings page over the main window, after what the user does in it.
Shot sheetShot(const QString &name, Kind kind, std::function<void(SettingsView *, GalleryFixture &)> then = {},
               std::function<void(GalleryFixture &)> setUp = {})
{
    return Shot {.name = name,
                 .make = [](GalleryFixture &) { return new TamsoWindowGroup({}); },
                 .size = TamsoWindowGroup::defaultSize,
                 .setUp = std::move(setUp),
                 .shown =
                     [kind, then = std::move(then)](QWidget *widget, GalleryFixture &fixture) {
                         SettingsView *settings = settingsOf(widget);
                         if (!settings)
                             return;
                         settings->showSheet(kind);
                         if (then)
                             then(settings, fixture);
                     }};
}

RoadmapDocument sampleRoadmap()
{
    RoadmapDocument document;
    document.hasWhatsNew = true;
    document.whatsNew = RoadmapDocument::WhatsNew {
        QStringLiteral("Focus sessions on the desktop"),
        QStringLiteral("Soft and hard focus now run on your computer too, with the shield over tracked apps and "
                       "sites.")};
    document.pollItems = {
        {QStringLiteral("a"), QStringLiteral("Weekly report by mail"),
         QStringLiteral("A short summary of your week every Monday."), 128},
        {QStringLiteral("b"), QStringLiteral("Focus schedules"), QStringLiteral("Start a session at set times."), 96},
        {QStringLiteral("c"), QStringLiteral("More avatar outfits"), QString(), 41},
    };
    return document;
}

Shot toastShot(const QString &name, const UpdateToastState &state)
{
    return Shot {.name = name,
                 .make =
                     [state](GalleryFixture &) {
                         auto *model = new UpdateToastModel();
                         model->setState(state);
                         auto *toast = new UpdateToastView(model);
                         model->setParent(toast);
                         return onBackdrop(toast);
                     },
                 .size = {}};
}

} // namespace

void addSettingsShots(Gallery &gallery)
{
    gallery.add(pageShot(QStringLiteral("settings-unlinked"), {}));
    gallery.add(pageShot(QStringLiteral("settings-linked"), [](GalleryFixture &fixture) { fixture.linkAccount(); }));
    gallery.add(pageShot(QStringLiteral("settings-revoked"),
                         [](GalleryFixture &) { MacAccountManager::shared()->setLinkRevokedForTesting(true); }));
    gallery.add(pageShot(
        QStringLiteral("settings-launch-refused-icon-off"),
        [](GalleryFixture &fixture) {
            fixture.sandbox().platform().loginItems.setFailure(QStringLiteral("the autostart folder is read-only"));
            UserDefaults::standard()->set(SettingsView::showMenuBarIconKey, false);
        },
        [](QWidget *widget, GalleryFixture &) {
            if (auto *settings = widget->findChild<SettingsView *>())
                settings->launchAtLoginSwitch()->click();
        }));

    gallery.add(sheetShot(QStringLiteral("sheet-tracked-apps-warning"), Kind::trackedApps));
    gallery.add(sheetShot(QStringLiteral("sheet-tracked-apps"), Kind::trackedApps, [](SettingsView *settings, auto &) {
        if (auto *editor = contentOf<MacTrackedAppsSheet>(settings, Kind::trackedApps))
            editor->continueButton()->click();
    }));
    gallery.add(
        sheetShot(QStringLiteral("sheet-tracked-apps-add-site"), Kind::trackedApps, [](SettingsView *settings, auto &) {
            if (auto *editor = contentOf<MacTrackedAppsSheet>(settings, Kind::trackedApps)) {
                editor->continueButton()->click();
                editor->searchField()->setText(QStringLiteral("News.Example.ORG/today"));
            }
        }));
    gallery.add(
        sheetShot(QStringLiteral("sheet-tracked-apps-too-few"), Kind::trackedApps, [](SettingsView *settings, auto &) {
            if (auto *editor = contentOf<MacTrackedAppsSheet>(settings, Kind::trackedApps)) {
                editor->continueButton()->click();
                SocialSelection::shared()->setBundleIds({GalleryFixture::telegram});
                SocialSelection::shared()->setDomains({GalleryFixture::youtube});
            }
        }));

    gallery.add(sheetShot(QStringLiteral("sheet-contact"), Kind::contact));
    gallery.add(sheetShot(QStringLiteral("sheet-contact-copied"), Kind::contact, [](SettingsView *settings, auto &) {
        if (auto *contact = contentOf<MacContactSheet>(settings, Kind::contact))
            contact->copyButton()->click();
    }));
    gallery.add(sheetShot(QStringLiteral("sheet-about"), Kind::about));
    gallery.add(sheetShot(QStringLiteral("sheet-about-scrolled"), Kind::about,
                          [](SettingsView *settings, auto &) { scrollFirstAreaBy(settings->window(), 220); }));
    gallery.add(sheetShot(QStringLiteral("sheet-about-no-streak"), Kind::about, {}, [](GalleryFixture &) {
        MacAccountManager::MirroredAccount mirror;
        mirror.streak = 0;
        MacAccountManager::shared()->setLinkedUidForTesting(QStringLiteral("gallery-uid"));
        MacAccountManager::shared()->setMirrorForTesting(mirror);
    }));
    gallery.add(sheetShot(QStringLiteral("sheet-roadmap-loading"), Kind::roadmap));
    gallery.add(sheetShot(QStringLiteral("sheet-roadmap-failed"), Kind::roadmap, [](SettingsView *settings, auto &) {
        if (auto *roadmap = contentOf<MacRoadmapSheet>(settings, Kind::roadmap))
            roadmap->applyResult(std::nullopt);
    }));
    // The permissions sheet belongs to the onboarding screens; settings opens it over the window too.
    gallery.add(Shot {.name = QStringLiteral("sheet-permissions"),
                      .make = [](GalleryFixture &) { return new TamsoWindowGroup({}); },
                      .size = TamsoWindowGroup::defaultSize,
                      .shown =
                          [](QWidget *widget, GalleryFixture &) {
                              if (SettingsView *settings = settingsOf(widget))
                                  settings->rowButton(QStringLiteral("permissions"))->click();
                          }});
    gallery.add(sheetShot(QStringLiteral("sheet-roadmap"), Kind::roadmap, [](SettingsView *settings, auto &) {
        if (auto *roadmap = contentOf<MacRoadmapSheet>(settings, Kind::roadmap))
            roadmap->applyResult(sampleRoadmap());
    }));

    gallery.add(toastShot(QStringLiteral("toast-available"), UpdateToastState::available(QStringLiteral("1.2.0"))));
    gallery.add(toastShot(QStringLiteral("toast-downloading"), UpdateToastState::downloading(std::nullopt)));
    gallery.add(toastShot(QStringLiteral("toast-downloading-progress"), UpdateToastState::downloading(0.62)));
    gallery.add(toastShot(QStringLiteral("toast-checking"), UpdateToastState::checking()));
    gallery.add(toastShot(QStringLiteral("toast-installing"), UpdateToastState::installing()));
    gallery.add(toastShot(QStringLiteral("toast-up-to-date"), UpdateToastState::upToDate()));
    gallery.add(toastShot(QStringLiteral("toast-error"), UpdateToastState::error()));
    gallery.add(toastShot(QStringLiteral("toast-waiting-for-session"), UpdateToastState::waitingForSession()));
    gallery.add(toastShot(QStringLiteral("toast-managed-elsewhere"), UpdateToastState::managedElsewhere()));
}

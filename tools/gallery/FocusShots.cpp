#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Dashboard/DashboardView.h"
#include "TamsoMac/Views/Focus/ActiveHardCard.h"
#include "TamsoMac/Views/Focus/FocusActionButton.h"
#include "TamsoMac/Views/Focus/FocusChipButton.h"
#include "TamsoMac/Views/Focus/FocusNumberField.h"
#include "TamsoMac/Views/Focus/IdleHardCard.h"
#include "TamsoMac/Views/Focus/MacCustomValueButton.h"
#include "TamsoMac/Views/Focus/MacHardCompleteSheet.h"
#include "TamsoMac/Views/Focus/MacPostSurrenderSheet.h"
#include "TamsoMac/Views/Focus/MacSoftSessionSummarySheet.h"
#include "TamsoMac/Views/Focus/SlideToLockControl.h"
#include "TamsoMac/Views/Focus/SoftBlockCard.h"
#include "TamsoMac/Views/Focus/SurrenderRitualView.h"
#include "TamsoMac/Views/Focus/TamsoModeWindow.h"
#include "TamsoMac/Views/Focus/TamsoModeWindowModel.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "platform/UserDefaults.h"

using namespace std::chrono_literals;

namespace {

// The breathing is over and the reality check in place.
constexpr std::chrono::milliseconds kPastBreathing {19'500};

// A sheet's whole scroll content at its width, so a picture shows every card, not just what fits
// in the sheet's frame.
QSize wholeContent(QWidget *sheet, int width)
{
    auto *scroll = sheet->findChild<QScrollArea *>();
    QWidget *content = scroll ? scroll->widget() : nullptr;
    if (!content)
        return {width, sheet->sizeHint().height()};
    QCoreApplication::sendPostedEvents();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    return {width, std::max(height, sheet->minimumHeight())};
}

void fit(QWidget *sheet, int width)
{
    sheet->resize(wholeContent(sheet, width));
}

TamsoModeWindow *modeSheet(QWidget *widget)
{
    return qobject_cast<TamsoModeWindow *>(widget);
}

// The whole focus-mode sheet in a state: shown brings it there, then the picture takes all of it.
Shot fullSheetShot(const QString &name, std::function<void(GalleryFixture &)> setUp,
                   std::function<void(TamsoModeWindow *, GalleryFixture &)> shown = {},
                   std::chrono::milliseconds settle = 1500ms)
{
    return Shot {.name = QStringLiteral("focus-sheet-full-") + name,
                 .make = [](GalleryFixture &) { return new TamsoModeWindow(AppBlocker::shared()); },
                 .size = TamsoModeWindow::sheetSize,
                 .setUp = std::move(setUp),
                 .shown =
                     [shown = std::move(shown)](QWidget *widget, GalleryFixture &fixture) {
                         if (shown)
                             shown(modeSheet(widget), fixture);
                         fixture.runPending();
                         fit(widget, TamsoModeWindow::sheetSize.width());
                     },
                 .settle = settle};
}

// The main window on the dashboard with the focus-mode sheet opened from the pill.
Shot windowSheetShot(const QString &name, std::function<void(GalleryFixture &)> setUp,
                     std::function<void(TamsoModeWindow *, GalleryFixture &)> shown = {},
                     std::chrono::milliseconds settle = 1500ms)
{
    Shot shot = windowShot(
        name,
        [shown = std::move(shown)](MainWindow *main, GalleryFixture &fixture) {
            auto *page = qobject_cast<DashboardView *>(main->currentPage());
            if (!page)
                return;
            page->setShowTamsoMode(true);
            fixture.runPending();
            auto *sheet = main->window()->findChild<TamsoModeWindow *>();
            if (sheet && shown)
                shown(sheet, fixture);
        },
        std::move(setUp));
    shot.settle = settle;
    return shot;
}

SurrenderRitualView *ritual(GalleryFixture &)
{
    AppBlocker *blocker = AppBlocker::shared();
    if (!blocker->hardSession())
        return nullptr;
    return new SurrenderRitualView(
        *blocker->hardSession(), TamsoModeWindow::auraColor(), [blocker] { blocker->surrenderHard(); }, blocker);
}

// The ritual of the fixture's hard session, on its own, once the user has done what shown does.
Shot ritualShot(const QString &name, std::function<void(SurrenderRitualView *, GalleryFixture &)> shown,
                std::chrono::milliseconds settle, std::function<void(GalleryFixture &)> setUp = {})
{
    return Shot {.name = QStringLiteral("surrender-ritual-") + name,
                 .make = [](GalleryFixture &fixture) -> QWidget * { return ritual(fixture); },
                 .size = SurrenderRitualView::sheetSize,
                 .setUp =
                     [setUp = std::move(setUp)](GalleryFixture &fixture) {
                         if (setUp)
                             setUp(fixture);
                         fixture.startHardSession();
                     },
                 .shown =
                     [shown = std::move(shown)](QWidget *widget, GalleryFixture &fixture) {
                         if (shown)
                             shown(qobject_cast<SurrenderRitualView *>(widget), fixture);
                     },
                 .settle = settle};
}

void toReality(SurrenderRitualView *, GalleryFixture &fixture)
{
    fixture.advance(kPastBreathing);
}

// A summary sheet at its full length.
Shot summaryShot(const QString &name, std::function<SessionSummarySheet *()> make)
{
    return Shot {.name = QStringLiteral("summary-full-") + name,
                 .make = [make = std::move(make)](GalleryFixture &) -> QWidget * { return make(); },
                 .size = SessionSummarySheet::sheetSize,
                 .shown
                 = [](QWidget *widget, GalleryFixture &) { fit(widget, SessionSummarySheet::sheetSize.width()); }};
}

// The slide in each of its looks, one under the other, on the sheet's backdrop.
QWidget *slideStates(GalleryFixture &)
{
    const QColor aura = TamsoModeWindow::auraColor();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *idle = new SlideToLockControl(aura, 35, {});
    auto *dragging = new SlideToLockControl(aura, 35, {});
    auto *plain = new SlideToLockControl(aura, 0, {});
    auto *disabled = new SlideToLockControl(aura, 35, {});
    disabled->setEnabled(false);
    auto *locked = new SlideToLockControl(aura, 35, [] { return true; });
    for (SlideToLockControl *slide : {idle, dragging, plain, disabled, locked})
        layout->addWidget(slide);
    column->setFixedWidth(404);
    column->setObjectName(QStringLiteral("slides"));
    return onBackdrop(
        column,
        AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(MacDayStreakManager::shared()->currentStreak())));
}

// Presses a slide's knob and drags it by `distance`, letting go only when asked to.
void dragKnob(SlideToLockControl *slide, int distance, bool release)
{
    const QPoint knob = slide->knobRect().center().toPoint();
    QMouseEvent press(QEvent::MouseButtonPress, knob, slide->mapToGlobal(knob), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(slide, &press);
    const QPoint end = knob + QPoint(distance, 0);
    QMouseEvent move(QEvent::MouseMove, end, slide->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slide, &move);
    if (!release)
        return;
    QMouseEvent up(QEvent::MouseButtonRelease, end, slide->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(slide, &up);
}

// The second slide held halfway, the last one slid to the end and locked.
void dragSlides(QWidget *widget, GalleryFixture &fixture)
{
    const QList<SlideToLockControl *> slides = widget->findChildren<SlideToLockControl *>();
    if (slides.size() < 2)
        return;
    dragKnob(slides.at(1), (slides.at(1)->width() - slides.at(1)->knobRect().width()) / 2, false);
    dragKnob(slides.last(), slides.last()->width(), true);
    fixture.advance(1s);
}

// A hard session just started: still inside its grace period.
void startFreshHardSession(GalleryFixture &fixture)
{
    fixture.chooseBlockedAppsAndSites();
    AppBlocker::shared()->activateHard({GalleryFixture::telegram, GalleryFixture::discord},
                                       {{GalleryFixture::telegram, GalleryFixture::appName(GalleryFixture::telegram)},
                                        {GalleryFixture::discord, GalleryFixture::appName(GalleryFixture::discord)}},
                                       GalleryFixture::hardStake, GalleryFixture::hardMinutes);
    fixture.advance(12s);
}

} // namespace

void addFocusShots(Gallery &gallery)
{
    // The sheet as the user sees it first: over the dashboard, opened from the pill.
    gallery.add(windowSheetShot(QStringLiteral("focus-sheet"), {}));
    gallery.add(
        windowSheetShot(QStringLiteral("focus-sheet-escalation-info"), {},
                        [](TamsoModeWindow *sheet, GalleryFixture &) { sheet->softCard()->infoButton()->click(); }));
    // During a hard session: the dashboard's countdown shows beside the sheet, dimmed.
    gallery.add(windowSheetShot(QStringLiteral("focus-sheet-hard-session"),
                                [](GalleryFixture &fixture) { fixture.startHardSession(); }));
    gallery.add(windowSheetShot(
        QStringLiteral("focus-sheet-surrender-ritual"), [](GalleryFixture &fixture) { fixture.startHardSession(); },
        [](TamsoModeWindow *sheet, GalleryFixture &) { sheet->activeHardCard()->surrenderButton()->click(); }));

    // Every card of the sheet, state by state.
    gallery.add(fullSheetShot(QStringLiteral("awareness"), {}));
    gallery.add(
        fullSheetShot(QStringLiteral("soft-running"), [](GalleryFixture &fixture) { fixture.startSoftSession(); }));
    gallery.add(fullSheetShot(QStringLiteral("soft-changed"), {}, [](TamsoModeWindow *sheet, GalleryFixture &) {
        sheet->softCard()->costChips().at(1)->click();
        sheet->softCard()->windowChips().at(4)->click();
    }));
    gallery.add(fullSheetShot(
        QStringLiteral("soft-saved"), {},
        [](TamsoModeWindow *sheet, GalleryFixture &) {
            sheet->softCard()->windowChips().at(4)->click();
            sheet->model()->commitSoftSave();
        },
        500ms));
    gallery.add(fullSheetShot(QStringLiteral("custom-values"), {}, [](TamsoModeWindow *sheet, GalleryFixture &fixture) {
        // A stake typed under its minimum shows the hint; a custom length is chosen.
        MacCustomValueButton *stake = sheet->idleHardCard()->customStake();
        stake->pencilButton()->click();
        fixture.runPending();
        if (FocusNumberField *field = stake->field()) {
            field->selectAll();
            field->insert(QStringLiteral("50"));
        }
        sheet->idleHardCard()->customDuration()->pencilButton()->click();
    }));
    gallery.add(fullSheetShot(QStringLiteral("low-balance"), [](GalleryFixture &) {
        AppBlocker::shared()->setTokenBalance(15);
        AppBlocker::shared()->saveState();
    }));
    gallery.add(fullSheetShot(QStringLiteral("hard-grace"), startFreshHardSession));
    gallery.add(
        fullSheetShot(QStringLiteral("hard-running"), [](GalleryFixture &fixture) { fixture.startHardSession(); }));
    gallery.add(fullSheetShot(QStringLiteral("linked"), [](GalleryFixture &fixture) { fixture.linkAccount(); }));
    gallery.add(fullSheetShot(QStringLiteral("linked-syncing"),
                              [](GalleryFixture &fixture) { fixture.linkAccountAwaitingBalance(); }));

    gallery.add(Shot {
        .name = QStringLiteral("focus-slide-to-lock"), .make = slideStates, .size = {520, 452}, .shown = dragSlides});

    // The ritual, stage by stage, and its instant release.
    gallery.add(ritualShot(QStringLiteral("breath-in"), {}, 1500ms));
    gallery.add(ritualShot(QStringLiteral("breath-out"), {}, 5s));
    gallery.add(ritualShot(QStringLiteral("reality"), toReality, 500ms));
    gallery.add(ritualShot(
        QStringLiteral("reality-armed"),
        [](SurrenderRitualView *view, GalleryFixture &fixture) {
            toReality(view, fixture);
            view->clickInstantRelease();
        },
        500ms));
    gallery.add(ritualShot(
        QStringLiteral("hold"),
        [](SurrenderRitualView *view, GalleryFixture &fixture) {
            toReality(view, fixture);
            view->goToHold();
        },
        500ms));
    gallery.add(ritualShot(
        QStringLiteral("holding"),
        [](SurrenderRitualView *view, GalleryFixture &fixture) {
            toReality(view, fixture);
            view->goToHold();
            fixture.advance(500ms);
            view->pressHold();
        },
        1800ms));
    gallery.add(ritualShot(
        QStringLiteral("instant-refused"),
        [](SurrenderRitualView *view, GalleryFixture &) {
            view->clickInstantRelease();
            view->clickInstantRelease();
        },
        500ms,
        [](GalleryFixture &) {
            // Released two days ago: the weekly quota is used.
            UserDefaults::standard()->set(AppBlocker::instantReleaseLastUsedKey,
                                          GalleryFixture::fixedNow().toSecsSinceEpoch() - 2 * 86'400);
        }));
    gallery.add(ritualShot(QStringLiteral("no-instant-release"), toReality, 500ms, [](GalleryFixture &) {
        AppBlocker::shared()->setTokenBalance(GalleryFixture::hardStake + 100);
        AppBlocker::shared()->saveState();
    }));

    // Each summary at its full length, in the states the window shots do not show.
    gallery.add(summaryShot(QStringLiteral("soft"),
                            [] { return new MacSoftSessionSummarySheet(GalleryFixture::softSummary(), {}); }));
    gallery.add(summaryShot(QStringLiteral("soft-no-opens"), [] {
        return new MacSoftSessionSummarySheet(
            {.opensToday = 0, .tokensSpent = 0, .baseCost = 200, .nextCost = 200, .sessionMinutes = 0}, {});
    }));
    gallery.add(summaryShot(QStringLiteral("hard"),
                            [] { return new MacHardCompleteSheet(GalleryFixture::hardSummary(), {}); }));
    gallery.add(summaryShot(QStringLiteral("hard-max-bonus"), [] {
        return new MacHardCompleteSheet({.stake = 2'000, .earned = 3'400, .bonusPercent = 70, .duration = 8 * 3'600},
                                        {});
    }));
    gallery.add(summaryShot(QStringLiteral("hard-settled-by-server"), [] {
        return new MacHardCompleteSheet({.stake = 500, .earned = 500, .bonusPercent = 0, .duration = 3'600}, {});
    }));
    gallery.add(summaryShot(QStringLiteral("surrender"),
                            [] { return new MacPostSurrenderSheet(GalleryFixture::surrenderSummary(), {}); }));
    gallery.add(summaryShot(QStringLiteral("instant-release"), [] {
        return new MacPostSurrenderSheet({.stakedLost = 12'500, .heldFor = 40, .totalDuration = 7'200}, {});
    }));
}

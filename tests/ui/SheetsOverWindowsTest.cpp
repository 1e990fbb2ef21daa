#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>

#include <functional>
#include <memory>

#include "ImageChecks.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Views/Dashboard/DashboardView.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Shell/SettingsView.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;
using Kind = SettingsView::SheetKind;

namespace {

SettingsView *settingsOf(TamsoWindowGroup *window)
{
    auto *main = qobject_cast<MainWindow *>(window->content());
    if (!main)
        return nullptr;
    main->setSidebarSelection(SidebarItem::settings);
    return qobject_cast<SettingsView *>(main->currentPage());
}

DashboardView *dashboardOf(TamsoWindowGroup *window)
{
    auto *main = qobject_cast<MainWindow *>(window->content());
    return main ? qobject_cast<DashboardView *>(main->currentPage()) : nullptr;
}

void startHardSession()
{
    AppBlocker *blocker = AppBlocker::shared();
    blocker->setTokenBalance(1'000);
    blocker->activateHard({QStringLiteral("ru.keepcoder.Telegram")}, {}, 100, 60);
}

// A screen of the app's window and the way a user brings a sheet up over it.
struct SheetCase
{
    const char *name;
    bool onboarded;
    std::function<void()> setUp;
    std::function<void(TamsoWindowGroup *)> open;
};

void PrintTo(const SheetCase &sheetCase, std::ostream *out)
{
    *out << sheetCase.name;
}

void openPermissions(TamsoWindowGroup *window)
{
    settingsOf(window)->rowButton(QStringLiteral("permissions"))->click();
}

// "i already use tamso" on the welcome page.
void choosePhoneUser(TamsoWindowGroup *window)
{
    qobject_cast<MacOnboardingView *>(window->content())->choosePhoneUser();
}

const SheetCase kSheetCases[] = {
    {"SettingsAbout", true, {}, [](TamsoWindowGroup *w) { settingsOf(w)->showSheet(Kind::about); }},
    {"SettingsContact", true, {}, [](TamsoWindowGroup *w) { settingsOf(w)->showSheet(Kind::contact); }},
    {"SettingsRoadmap", true, {}, [](TamsoWindowGroup *w) { settingsOf(w)->showSheet(Kind::roadmap); }},
    {"SettingsPermissions", true, {}, openPermissions},
    {"WelcomePairingForAPhoneUser", false, {}, choosePhoneUser},
    {"DashboardFocusSheetInAHardSession", true, startHardSession,
     [](TamsoWindowGroup *w) { dashboardOf(w)->setShowTamsoMode(true); }},
};

std::string caseName(const ::testing::TestParamInfo<SheetCase> &param)
{
    return param.param.name;
}

class SheetsOverWindowsTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        m_window.reset();
        TamsoTest::TearDown();
    }

    TamsoWindowGroup *openWindow(bool onboarded)
    {
        SocialSelection::shared()->setOnboardingCompleted(onboarded);
        MacWelcomeDialogManager::shared()->complete();
        m_window = std::make_unique<TamsoWindowGroup>(std::function<void()> {});
        m_window->show();
        onScreen(m_window.get());
        return m_window.get();
    }

    // Beside the sheet that is up, the window shows as it stands, dimmed: the same window on screen
    // with the sheet's host out of the way, darkened by the backdrop.
    void expectTheLiveWindowDimmedBesideTheSheet()
    {
        SheetHost *host = SheetHost::of(m_window.get());
        const Sheet *sheet = host->currentSheet();
        ASSERT_NE(sheet, nullptr);
        onScreen(m_window.get());
        // What the app does between two frames.
        scheduler().runPending();
        const QImage dimmed = onScreen(m_window.get());
        // Hidden with the keyboard in it, the sheet would hand the keyboard to a control beneath,
        // which would then look different.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        host->hide();
        const QImage live = onScreen(m_window.get());
        host->show();
        const QRect panel = sheet->geometry();
        const int height = m_window->height();
        EXPECT_EQ(pixelsNotDimmed(dimmed, live, SheetHost::backdropOpacity, QRect(0, 0, panel.left() - 1, height)), 0)
            << "left of the sheet";
        const int right = panel.right() + 2;
        EXPECT_EQ(pixelsNotDimmed(dimmed, live, SheetHost::backdropOpacity,
                                  QRect(right, 0, m_window->width() - right, height)),
                  0)
            << "right of the sheet";
    }

    std::unique_ptr<TamsoWindowGroup> m_window;
};

class EachSheetOverItsWindow : public SheetsOverWindowsTest, public ::testing::WithParamInterface<SheetCase>
{
};

} // namespace

TEST_P(EachSheetOverItsWindow, ShowsTheLiveWindowDimmedBesideIt)
{
    const SheetCase &sheetCase = GetParam();
    if (sheetCase.setUp)
        sheetCase.setUp();
    TamsoWindowGroup *window = openWindow(sheetCase.onboarded);
    sheetCase.open(window);
    expectTheLiveWindowDimmedBesideTheSheet();
}

INSTANTIATE_TEST_SUITE_P(Sheets, EachSheetOverItsWindow, ::testing::ValuesIn(kSheetCases), caseName);

// The case a user saw: the dashboard's countdown stood still under the focus sheet while the sheet's
// own counted on.
TEST_F(SheetsOverWindowsTest, TheDashboardsCountdownGoesOnUnderTheFocusSheet)
{
    startHardSession();
    TamsoWindowGroup *window = openWindow(true);
    dashboardOf(window)->setShowTamsoMode(true);
    onScreen(window);
    scheduler().runPending();
    const auto *countdown = window->findChild<QLabel *>(QStringLiteral("hardRemaining"));
    ASSERT_NE(countdown, nullptr);
    const QRect place(countdown->mapTo(window, QPoint(0, 0)), countdown->size());
    ASSERT_FALSE(SheetHost::of(window)->currentSheet()->geometry().intersects(place))
        << "the countdown shows beside the sheet";
    const QImage before = onScreen(window);

    advance(5s);
    EXPECT_EQ(countdown->text(), QStringLiteral("59:55"));
    EXPECT_GT(largestDifference(before, onScreen(window), place), 40);
}

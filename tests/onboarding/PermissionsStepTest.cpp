#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QTest>

#include <algorithm>

#include "AppIds.h"
#include "IntroTestSupport.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/RoundSymbolButton.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Onboarding/MacPaintedButton.h"
#include "TamsoMac/Views/Onboarding/MacPermissionRow.h"
#include "TamsoMac/Views/Onboarding/MacPermissionsSheet.h"
#include "TamsoMac/Views/Onboarding/MacPermissionsStepView.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;
using Permission = BrowserScripting::Permission;

namespace {

const QString kChromium = QStringLiteral("org.chromium.Chromium");

} // namespace

class PermissionsStepTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        platform().workspace.setInstalledApplications(
            {{kFirefox, QStringLiteral("Firefox"), {}, QStringLiteral("/usr/share/applications/firefox.desktop")},
             {kChromium, QStringLiteral("Chromium"), {}, QStringLiteral("/usr/share/applications/chromium.desktop")}});
    }

    std::unique_ptr<MacPermissionsStepView> makeStep()
    {
        auto step = std::make_unique<MacPermissionsStepView>([this] { ++m_continued; });
        step->resize(560, 620);
        return step;
    }

    int m_continued = 0;
};

TEST_F(PermissionsStepTest, FooterOffersContinueOnlyWhenEverythingIsGranted)
{
    struct Case
    {
        const char *name;
        bool windowAccess;
        Permission firefox;
        Permission chromium;
        bool continueEnabled;
    };
    const Case cases[] = {
        {"all granted: continue, no skip", true, Permission::Granted, Permission::Granted, true},
        {"window access missing: skip", false, Permission::Granted, Permission::Granted, false},
        {"one browser denied: skip", true, Permission::Granted, Permission::Denied, false},
        {"one browser waiting for its restart: skip", true, Permission::RestartRequired, Permission::Granted, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform().accessibility.setTrusted(c.windowAccess);
        platform().browserScripting.setPermission(kFirefox, c.firefox);
        platform().browserScripting.setPermission(kChromium, c.chromium);
        auto step = makeStep();
        step->show();
        EXPECT_EQ(step->continueButton()->isEnabled(), c.continueEnabled);
        EXPECT_EQ(step->skipButton()->isVisible(), !c.continueEnabled);
        // Both footer buttons go on; a disabled one does nothing.
        m_continued = 0;
        click(c.continueEnabled ? step->continueButton() : step->skipButton());
        EXPECT_EQ(m_continued, 1);
    }

    // Revoked while on screen: the skip button is back at the next poll.
    platform().accessibility.setTrusted(true);
    platform().browserScripting.setPermission(kFirefox, Permission::Granted);
    platform().browserScripting.setPermission(kChromium, Permission::Granted);
    auto step = makeStep();
    step->show();
    ASSERT_FALSE(step->skipButton()->isVisible());
    platform().accessibility.setTrusted(false);
    advance(1s);
    EXPECT_TRUE(step->skipButton()->isVisible());
    EXPECT_FALSE(step->continueButton()->isEnabled());
}

TEST_F(PermissionsStepTest, RowsShowEachBrowserInLowerCaseWithItsState)
{
    struct Case
    {
        const char *name;
        Permission permission;
        const char *subtitle;
        bool granted;
    };
    const Case cases[] = {
        {"not asked yet", Permission::NotDetermined, "reads the address of the open page", false},
        {"granted", Permission::Granted, "reads the address of the open page", true},
        {"denied", Permission::Denied, "denied — enable in your desktop's settings", false},
        {"given, browser still running", Permission::RestartRequired, "restart firefox to finish", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform().browserScripting.setPermission(kFirefox, c.permission);
        auto step = makeStep();
        const QList<MacPermissionRow *> rows = step->browserRows();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.at(0)->title(), QStringLiteral("chromium")) << "sorted by lower-cased name";
        EXPECT_EQ(rows.at(1)->title(), QStringLiteral("firefox"));
        EXPECT_EQ(rows.at(1)->subtitle(), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(rows.at(1)->isGranted(), c.granted);
        EXPECT_EQ(rows.at(1)->grantButton()->isVisibleTo(rows.at(1)), !c.granted);
    }
    auto step = makeStep();
    EXPECT_EQ(step->accessibilityRow()->title(), QStringLiteral("accessibility"));
    EXPECT_EQ(step->accessibilityRow()->subtitle(), QStringLiteral("detects the active app and browser tab"));
}

TEST_F(PermissionsStepTest, GrantButtonsAskTheModel)
{
    platform().accessibility.setTrusted(false);
    platform().browserScripting.setPermission(kChromium, Permission::Denied);
    auto step = makeStep();
    step->show();
    click(step->accessibilityRow()->grantButton());
    EXPECT_EQ(platform().accessibility.trustRequests(), 1);
    EXPECT_EQ(platform().workspace.openedPanes(),
              QList<Workspace::SettingsPane> {Workspace::SettingsPane::Accessibility});

    // A refusal is undone where the desktop keeps it.
    click(step->browserRows().at(0)->grantButton());
    EXPECT_EQ(platform().workspace.openedPanes().last(), Workspace::SettingsPane::Automation);
}

TEST_F(PermissionsStepTest, OnePollWhileShownNoneWhileHiddenAndNothingAfterItIsGone)
{
    auto step = makeStep();
    EXPECT_FALSE(step->permissions()->isPolling());
    step->show();
    step->hide();
    EXPECT_FALSE(step->permissions()->isPolling());
    step->show();
    step->hide();
    step->show();
    ASSERT_TRUE(step->permissions()->isPolling());
    const qsizetype before = platform().browserScripting.permissionQueries().size();
    advance(3s);
    // Two browsers read once a second: one timer, not three.
    EXPECT_EQ(platform().browserScripting.permissionQueries().size() - before, 6);
    step->hide();
    advance(3s);
    EXPECT_EQ(platform().browserScripting.permissionQueries().size() - before, 6);

    // A browser opened to be asked is asked a moment later, unless the step is gone by then.
    step->show();
    click(step->browserRows().at(1)->grantButton());
    ASSERT_EQ(platform().workspace.openedApplications().size(), 1);
    step.reset();
    const qsizetype afterClose = platform().browserScripting.permissionQueries().size();
    advance(3s);
    QCoreApplication::processEvents();
    EXPECT_EQ(platform().browserScripting.permissionQueries().size(), afterClose);
}

TEST_F(PermissionsStepTest, SheetClosesEveryWayAndWearsTheAuraColours)
{
    platform().accessibility.setTrusted(true);
    platform().browserScripting.setPermission(kFirefox, Permission::Granted);
    platform().browserScripting.setPermission(kChromium, Permission::Granted);
    const std::function<void(MacPermissionsSheet *)> ways[] = {
        [](MacPermissionsSheet *sheet) { click(sheet->step()->continueButton()); },
        [](MacPermissionsSheet *sheet) { click(sheet->backButton()); },
        [](MacPermissionsSheet *sheet) { QTest::keyClick(sheet, Qt::Key_Escape); },
    };
    QWidget window;
    window.resize(960, 700);
    window.show();
    for (const auto &way : ways) {
        auto *sheet = new MacPermissionsSheet;
        SheetHost::of(&window)->present(sheet);
        ASSERT_TRUE(sheet->isPresented());
        EXPECT_EQ(sheet->sheetSize(), QSize(560, 620));
        EXPECT_FALSE(sheet->showsCloseButton()) << "the back button stands in for it";
        QPointer<MacPermissionsSheet> alive(sheet);
        way(sheet);
        EXPECT_FALSE(alive && alive->isPresented());
    }

    // Skip, while something is missing.
    platform().accessibility.setTrusted(false);
    auto *sheet = new MacPermissionsSheet;
    SheetHost::of(&window)->present(sheet);
    QPointer<MacPermissionsSheet> alive(sheet);
    click(sheet->step()->skipButton());
    EXPECT_FALSE(alive && alive->isPresented());

    EXPECT_EQ(MacPermissionsSheet().background()->colors(), AuraLevel::blobColorsForBackground(std::nullopt));
    for (int day = 2; day >= 0; --day)
        MacDayStreakManager::shared()->recordClaim(clock().now().addDays(-day));
    ASSERT_EQ(MacDayStreakManager::shared()->currentStreak(), 3);
    EXPECT_EQ(MacPermissionsSheet().background()->colors(),
              AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(3)));
}

TEST_F(PermissionsStepTest, AGrantSeenOnScreenSpringsTheMarkIn)
{
    platform().browserScripting.setPermission(kFirefox, Permission::NotDetermined);
    auto step = makeStep();
    step->show();
    MacPermissionRow *row = step->browserRows().at(1);
    ASSERT_FALSE(row->isGranted());
    EXPECT_EQ(row->grantedAmount(), 0) << "rows built with their state start at rest";
    const QColor unGranted = row->rimColor();

    // The user allows it; the next poll finds it.
    platform().browserScripting.setPermission(kFirefox, Permission::Granted);
    advance(1s);
    ASSERT_TRUE(row->isGranted());
    EXPECT_TRUE(row->isAnimating());
    EXPECT_TRUE(row->grantedMark()->isVisibleTo(row)) << "the mark takes its place at once";
    EXPECT_FALSE(row->grantButton()->isVisibleTo(row));
    double highest = 0;
    for (int frame = 0; frame < 60 && row->isAnimating(); ++frame) {
        advance(16ms);
        const double amount = row->grantedAmount();
        highest = std::max(highest, amount);
        if (amount > 0.2 && amount < 0.8) {
            EXPECT_NE(row->rimColor(), unGranted) << "the rim turns with the mark";
        }
    }
    EXPECT_FALSE(row->isAnimating()) << "settled within a second";
    EXPECT_GT(highest, 1.0) << "a spring swings a little past its end";
    EXPECT_EQ(row->grantedAmount(), 1);
    EXPECT_EQ(row->rimColor(), GlassPainting::withOpacity(AppColors::systemGreen(), 0.35));
    EXPECT_FALSE(row->grantedMark()->graphicsEffect()) << "at rest the mark draws itself";

    // Revoked while nobody looks: straight back.
    step->hide();
    platform().browserScripting.setPermission(kFirefox, Permission::Denied);
    step->permissions()->refresh();
    EXPECT_FALSE(row->isGranted());
    EXPECT_FALSE(row->isAnimating());
    EXPECT_EQ(row->grantedAmount(), 0);
}

TEST_F(PermissionsStepTest, TheSheetsBackButtonKeepsClearOfTheTitle)
{
    QWidget window;
    window.resize(960, 700);
    window.show();
    auto *sheet = new MacPermissionsSheet;
    SheetHost::of(&window)->present(sheet);
    QCoreApplication::sendPostedEvents();
    QWidget *title = nullptr;
    for (QLabel *label : sheet->step()->findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("grant")))
            title = label;
    }
    ASSERT_NE(title, nullptr);
    const QRect titleRect(title->mapTo(sheet, QPoint()), title->size());
    const QRect back = sheet->backButton()->geometry();
    EXPECT_GE(titleRect.top(), back.bottom() + 4)
        << "title at " << titleRect.top() << ", button ends at " << back.bottom();
}

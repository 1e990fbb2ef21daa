#include <QLabel>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Views/Dashboard/DashboardView.h"
#include "TamsoMac/Views/Shell/MenuBarView.h"
#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;

namespace {

QString labelText(const QWidget &view, const char *name)
{
    const auto *label = view.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

class CountdownsTest : public TamsoTest
{
};

} // namespace

// Every countdown of a hard session on screen at once: each is worked out from the session's end date
// and moves on by itself, so all of them agree whenever they are looked at.
TEST_F(CountdownsTest, EveryCountdownOnScreenTicksAndAgreesWithTheOthers)
{
    AppBlocker *blocker = AppBlocker::shared();
    blocker->setTokenBalance(1'000);
    ASSERT_TRUE(blocker->activateHard({QStringLiteral("ru.keepcoder.Telegram")}, {}, 100, 60));
    const auto expected = [blocker] { return blocker->hardSession()->remainingFormatted(); };

    DashboardView dashboard(ScreenTimeTracker::shared(), blocker, [] {});
    dashboard.resize(900, 700);
    dashboard.show();
    MenuBarView panel({}, {});
    panel.show();
    ShieldWindowManager *manager = ShieldWindowManager::shared();
    ShieldOverlayWindow::install(manager);
    manager->showShield(
        QStringLiteral("Telegram"), QIcon(), expected(), FocusMode::hard, 0, 15, 0, 900, false, false,
        [] { return true; }, [] {}, [] {});
    scheduler().runPending();
    auto *shield = dynamic_cast<ShieldOverlayWindow *>(manager->shieldWindow());
    ASSERT_NE(shield, nullptr);

    const auto shown = [&] {
        return QStringList {labelText(dashboard, "hardRemaining"), labelText(*shield->view(), "shieldRemaining"),
                            labelText(panel, "focusText")};
    };
    ASSERT_EQ(expected(), QStringLiteral("1:00:00"));
    EXPECT_EQ(
        shown(),
        QStringList({QStringLiteral("1:00:00"), QStringLiteral("1:00:00"), QStringLiteral("hard block — 1:00:00")}));

    advance(5s);
    EXPECT_EQ(shown(),
              QStringList({QStringLiteral("59:55"), QStringLiteral("59:55"), QStringLiteral("hard block — 59:55")}));

    // Hidden, nothing ticks; shown again, each starts from the time it is.
    dashboard.hide();
    advance(20s);
    dashboard.show();
    EXPECT_EQ(labelText(dashboard, "hardRemaining"), QStringLiteral("59:35"));
    EXPECT_EQ(labelText(*shield->view(), "shieldRemaining"), QStringLiteral("59:35"));
}

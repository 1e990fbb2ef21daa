#include <chrono>

#include <xcb/xtest.h>

#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "X11Fixture.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/X11Input.h"

using namespace std::chrono_literals;

namespace {

class TrackerOnLinux : public X11Test
{
};

} // namespace

// The usage tracker on the real platform layer: real X events bring the app to the front, the manual
// scheduler runs the heartbeats.
TEST_F(TrackerOnLinux, ATrackedAppInFrontIsCreditedToTodayAndToTheSocialTotal)
{
    writeDesktopEntry(QStringLiteral("org.telegram.desktop"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Telegram Desktop\n"
                                     "Exec=telegram-desktop\nStartupWMClass=TamsoTestChat\n"));
    TestWindowProcess other({QStringLiteral("--class"), QStringLiteral("TamsoTestOther")});
    TestWindowProcess chat({QStringLiteral("--class"), QStringLiteral("TamsoTestChat")});
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(chat.start());
    ASSERT_TRUE(activate(other));

    // The user is at the keyboard: idle time starts from now.
    const uint8_t shift = X11Input::keycodeFor(x(), 0xffe1);
    xcb_test_fake_input(x()->connection(), XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, x()->root(), 0, 0, 0);
    xcb_test_fake_input(x()->connection(), XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, x()->root(), 0, 0, 0);
    x()->flush();

    LinuxPlatform desktop;
    Platform::install(desktop.services());
    ASSERT_TRUE(SocialSelection::shared()->bundleIds().contains(QStringLiteral("ru.keepcoder.Telegram")));
    ScreenTimeTracker *tracker = ScreenTimeTracker::shared();

    ASSERT_TRUE(activate(chat));
    ASSERT_TRUE(waitUntil([&] {
        return tracker->activeSession()
            && tracker->activeSession()->bundleId == QStringLiteral("ru.keepcoder.Telegram");
    }));
    advance(3 * ScreenTimeTracker::heartbeatInterval);

    const auto entry = tracker->todayEntries().constFind(QStringLiteral("ru.keepcoder.Telegram"));
    ASSERT_NE(entry, tracker->todayEntries().cend());
    EXPECT_EQ(entry->appName, QStringLiteral("Telegram Desktop"));
    EXPECT_NEAR(entry->totalSeconds, 15.0, 0.5);
    EXPECT_NEAR(tracker->totalSocialSecondsToday(), 15.0, 0.5);

    // An untracked app in front adds to its own entry only.
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(waitUntil([&] {
        return tracker->activeSession()
            && tracker->activeSession()->bundleId != QStringLiteral("ru.keepcoder.Telegram");
    }));
    advance(2 * ScreenTimeTracker::heartbeatInterval);
    EXPECT_NEAR(tracker->totalSocialSecondsToday(), 15.0, 0.5);

    // The models go before the services they listen to.
    resetSharedInstancesForTesting();
    Platform::uninstall();
}

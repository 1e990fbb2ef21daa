#include "TestEnvironment.h"

#include "platform/Accessibility.h"
#include "platform/Agents.h"
#include "platform/BrowserScripting.h"
#include "platform/InputMonitor.h"
#include "platform/Keystrokes.h"
#include "platform/LoginItems.h"
#include "platform/Notifications.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

using namespace std::chrono_literals;

class PlatformRegistryTest : public TamsoTest
{
};

TEST_F(PlatformRegistryTest, WithoutAnInstalledLayerEveryServiceAnswersInertly)
{
    Platform::uninstall();
    EXPECT_FALSE(Platform::workspace().frontmostApplication());
    EXPECT_TRUE(Platform::workspace().runningApplications().isEmpty());
    EXPECT_FALSE(Platform::accessibility().focusedWindowTitle());
    EXPECT_EQ(Platform::accessibility().observe(42), nullptr);
    const BrowserScripting::Script script {QStringLiteral("com.google.Chrome"),
                                           BrowserScripting::Action::ReadActiveTabUrl, QStringLiteral("x")};
    EXPECT_EQ(Platform::browserScripting().run(script).status, BrowserScripting::Result::Status::Failed);
    // An unknown input state must never read as an idle user.
    EXPECT_EQ(Platform::input().secondsSinceLastInput(), 0.0);
    EXPECT_FALSE(Platform::keystrokes().sendCloseTab(42));
    EXPECT_TRUE(Platform::loginItems().registerApplication().has_value());
    Platform::notifications().post(QStringLiteral("Tamso"), QStringLiteral("body"));
    Platform::agents().stopAndRemove(QStringLiteral("com.tamso.mac.watchdog"));
}

TEST_F(PlatformRegistryTest, TheFixtureRoutesEveryServiceToItsFake)
{
    EXPECT_EQ(&Platform::workspace(), &platform().workspace);
    EXPECT_EQ(&Platform::accessibility(), &platform().accessibility);
    EXPECT_EQ(&Platform::browserScripting(), &platform().browserScripting);
    EXPECT_EQ(&Platform::input(), &platform().input);
    EXPECT_EQ(&Platform::keystrokes(), &platform().keystrokes);
    EXPECT_EQ(&Platform::agents(), &platform().agents);
    EXPECT_EQ(&Platform::loginItems(), &platform().loginItems);
    EXPECT_EQ(&Platform::notifications(), &platform().notifications);
}

TEST_F(PlatformRegistryTest, FakeCloseTabReachesOnlyTheFrontmostProcess)
{
    FakeWorkspace &workspace = platform().workspace;
    const RunningApplication chrome = workspace.makeApplication(QStringLiteral("com.google.Chrome"));
    const RunningApplication editor = workspace.makeApplication(QStringLiteral("org.gnome.TextEditor"));
    workspace.activate(editor);
    EXPECT_FALSE(Platform::keystrokes().sendCloseTab(chrome.processId));
    workspace.activate(chrome);
    EXPECT_TRUE(Platform::keystrokes().sendCloseTab(chrome.processId));
    EXPECT_EQ(platform().keystrokes.closeTabRequests(), (QList<ProcessId> {chrome.processId, chrome.processId}));
    EXPECT_EQ(platform().keystrokes.closeTabsSent(), (QList<ProcessId> {chrome.processId}));
}

TEST_F(PlatformRegistryTest, FakeIdleTimeGrowsWithTheClockOnceSet)
{
    FakeInputMonitor &input = platform().input;
    advance(10min);
    EXPECT_EQ(input.secondsSinceLastInput(), 0.0);
    input.setSecondsSinceLastInput(5.0);
    advance(10s);
    EXPECT_DOUBLE_EQ(input.secondsSinceLastInput(), 15.0);
    input.userInput();
    EXPECT_DOUBLE_EQ(input.secondsSinceLastInput(), 0.0);
}

TEST_F(PlatformRegistryTest, DestroyedObserverHearsNothingMore)
{
    FakeAccessibility &accessibility = platform().accessibility;
    auto observer = Platform::accessibility().observe(77);
    ASSERT_NE(observer, nullptr);
    int events = 0;
    QObject::connect(observer.get(), &AccessibilityObserver::eventObserved, observer.get(),
        [&](AccessibilityObserver::Event) { ++events; });
    accessibility.changeTitle(77, QStringLiteral("Inbox - Gmail"));
    accessibility.fire(78);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Platform::accessibility().focusedWindowTitle(), QStringLiteral("Inbox - Gmail"));
    observer.reset();
    EXPECT_TRUE(accessibility.observedProcesses().isEmpty());
    accessibility.fire(77);
}

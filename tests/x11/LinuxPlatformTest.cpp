#include "platform/linux/LinuxPlatform.h"
#include "X11Fixture.h"
#include "platform/Accessibility.h"
#include "platform/InputMonitor.h"
#include "platform/Keystrokes.h"
#include "platform/linux/LinuxWorkspace.h"

namespace {

class LinuxPlatformTest : public X11Test
{
protected:
    // Sets an environment variable for the rest of the case.
    void setEnv(const char *name, const QByteArray &value)
    {
        m_saved.append({name, qgetenv(name)});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    void TearDown() override
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first);
            else
                qputenv(it->first, it->second);
        }
        X11Test::TearDown();
    }

private:
    QList<QPair<const char *, QByteArray>> m_saved;
};

} // namespace

TEST_F(LinuxPlatformTest, AWaylandSessionIsAnnouncedAndTheLayerKeepsWorking)
{
    setEnv("WAYLAND_DISPLAY", "wayland-0");
    TestWindowProcess app({QStringLiteral("--class"), QStringLiteral("TamsoTestChat")});
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(activate(app));

    LinuxPlatform desktop;
    EXPECT_TRUE(desktop.warnIfWaylandSession());
    EXPECT_TRUE(std::any_of(logLines().cbegin(), logLines().cend(), [](const QString &line) {
        return line.startsWith(QLatin1String("TamsoMac: Tracking apps needs an X11 session"));
    }));
    const auto front = desktop.workspace().frontmostApplication();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->processId, app.pid());
}

TEST_F(LinuxPlatformTest, WithoutADisplayEveryServiceAnswersEmptyAndNothingBreaks)
{
    setEnv("DISPLAY", QByteArray());
    writeDesktopEntry(QStringLiteral("org.telegram.desktop"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Telegram\nExec=telegram-desktop\n"));
    LinuxPlatform desktop;
    EXPECT_FALSE(desktop.warnIfWaylandSession());
    const Platform::Services services = desktop.services();
    EXPECT_FALSE(services.workspace->frontmostApplication().has_value());
    EXPECT_TRUE(services.workspace->runningApplications().isEmpty());
    RunningApplication someone;
    someone.bundleId = QStringLiteral("ru.keepcoder.Telegram");
    someone.processId = 1;
    EXPECT_FALSE(services.workspace->hide(someone));
    EXPECT_FALSE(services.workspace->terminate(someone));
    EXPECT_EQ(services.workspace->installedApplications().size(), 1);
    EXPECT_FALSE(services.accessibility->isProcessTrusted());
    EXPECT_FALSE(services.accessibility->focusedWindowTitle().has_value());
    EXPECT_EQ(services.accessibility->observe(1), nullptr);
    EXPECT_EQ(services.input->secondsSinceLastInput(), 0.0);
    EXPECT_FALSE(services.keystrokes->sendCloseTab(1));
}

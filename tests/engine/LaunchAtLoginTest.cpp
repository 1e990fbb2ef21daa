#include <QFile>

#include "TamsoMac/Core/LaunchAtLogin.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TestEnvironment.h"
#include "platform/UserDefaults.h"
#include "platform/linux/AgentFiles.h"
#include "platform/linux/LinuxLoginItems.h"
#include "platform/linux/ProcessIdentity.h"

class LaunchAtLoginTest : public TamsoTest
{
protected:
    UserDefaults *defaults() { return UserDefaults::standard(); }
};

TEST_F(LaunchAtLoginTest, DefaultSwitchesStartAtLoginOnOnlyOnce)
{
    EXPECT_FALSE(defaults()->contains(QStringLiteral("launchAtLoginConfigured")));
    LaunchAtLogin::enableByDefaultOnce();
    EXPECT_TRUE(defaults()->boolValue(QStringLiteral("launchAtLoginConfigured")));
    EXPECT_TRUE(defaults()->boolValue(QStringLiteral("launchAtLogin")));
    EXPECT_TRUE(platform().loginItems.isRegistered());

    LaunchAtLogin::enableByDefaultOnce();
    EXPECT_EQ(platform().loginItems.calls(), QStringList { QStringLiteral("register") });
}

TEST_F(LaunchAtLoginTest, CompletingOnboardingSwitchesItOnOnce)
{
    SocialSelection::shared()->setOnboardingCompleted(false);
    EXPECT_TRUE(platform().loginItems.calls().isEmpty());
    SocialSelection::shared()->setOnboardingCompleted(true);
    SocialSelection::shared()->setOnboardingCompleted(true);
    EXPECT_EQ(platform().loginItems.calls(), QStringList { QStringLiteral("register") });
    EXPECT_TRUE(defaults()->boolValue(QStringLiteral("launchAtLogin")));
}

TEST_F(LaunchAtLoginTest, ToggleUseKeepsTheDefaultAway)
{
    defaults()->set(QStringLiteral("launchAtLogin"), false);
    LaunchAtLogin::setEnabled(false);
    EXPECT_TRUE(defaults()->boolValue(QStringLiteral("launchAtLoginConfigured")));

    LaunchAtLogin::enableByDefaultOnce();
    EXPECT_EQ(platform().loginItems.calls(), QStringList { QStringLiteral("unregister") });
    EXPECT_FALSE(defaults()->boolValue(QStringLiteral("launchAtLogin")));
    EXPECT_FALSE(platform().loginItems.isRegistered());
}

TEST_F(LaunchAtLoginTest, FailureIsLoggedAndPutsTheRealStateBack)
{
    struct Case
    {
        const char *name;
        bool enable;
        const char *line;
    };
    const Case cases[] = {
        { "a failed registration", true, "TamsoMac: launch-at-login register failed: no autostart folder" },
        { "a failed unregistration", false, "TamsoMac: launch-at-login unregister failed: no autostart folder" },
    };
    platform().loginItems.setFailure(QStringLiteral("no autostart folder"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        defaults()->set(QStringLiteral("launchAtLogin"), c.enable);
        EXPECT_EQ(LaunchAtLogin::setEnabled(c.enable), QStringLiteral("no autostart folder"));
        EXPECT_TRUE(logged(QString::fromLatin1(c.line)));
        EXPECT_TRUE(defaults()->boolValue(QStringLiteral("launchAtLoginConfigured")));
        EXPECT_EQ(defaults()->boolValue(QStringLiteral("launchAtLogin")), !c.enable);
    }
}

TEST_F(LaunchAtLoginTest, LoginEntryRunsOurExecutableAtTheNextLogin)
{
    LinuxLoginItems items(LaunchAtLogin::agentLabel());
    const QString path = configHome() + QStringLiteral("/autostart/com.tamso.mac.loginlaunch.desktop");
    EXPECT_EQ(items.entryPath(), path);

    EXPECT_EQ(items.unregisterApplication(), std::nullopt) << "nothing registered is no failure";
    EXPECT_EQ(items.registerApplication(), std::nullopt);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString first = QString::fromUtf8(file.readAll());
    file.close();
    EXPECT_EQ(items.registerApplication(), std::nullopt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), first) << "enabling twice leaves the same one entry";
    file.close();

    const auto program = AgentFiles::readAutostartEntry(first);
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(program->program, QStringList { ProcessIdentity::ownExecutablePath() });
    EXPECT_FALSE(program->restartAfterFailure);

    EXPECT_EQ(items.unregisterApplication(), std::nullopt);
    EXPECT_FALSE(QFile::exists(path));
}

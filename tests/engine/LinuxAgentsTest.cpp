#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "TestEnvironment.h"
#include "platform/SingleInstance.h"
#include "platform/linux/AgentFiles.h"
#include "platform/linux/LinuxAgents.h"
#include "platform/linux/ProcessIdentity.h"

using namespace std::chrono_literals;

namespace {
const QString kLabel = QStringLiteral("com.tamso.mac.watchdog");
const QString kOddPath = QStringLiteral("/opt/my apps/50%/tamso");
} // namespace

class LinuxAgentsTest : public TamsoTest
{
protected:
    struct Call
    {
        QString program;
        QStringList arguments;
        bool detached;
    };

    LinuxAgents::Commands recording()
    {
        return {
            [this](const QString &program, const QStringList &arguments) {
                m_calls.append({ program, arguments, false });
                return m_runStatus;
            },
            [this](const QString &program, const QStringList &arguments) -> std::optional<qint64> {
                m_calls.append({ program, arguments, true });
                return 4242;
            },
        };
    }

    void giveUserManager()
    {
        QDir().mkpath(runtimeDir() + QStringLiteral("/systemd"));
        QFile socket(runtimeDir() + QStringLiteral("/systemd/private"));
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }

    QStringList systemctlCalls() const
    {
        QStringList calls;
        for (const Call &call : m_calls) {
            if (!call.detached && call.program == QLatin1String("systemctl"))
                calls.append(call.arguments.join(QLatin1Char(' ')));
        }
        return calls;
    }

    QList<Call> detachedStarts() const
    {
        QList<Call> starts;
        for (const Call &call : m_calls) {
            if (call.detached)
                starts.append(call);
        }
        return starts;
    }

    static QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    Agents::Definition watchdog(const QString &executable = kOddPath) const
    {
        return { kLabel, { executable, QStringLiteral("--watchdog") }, true };
    }

    QList<Call> m_calls;
    // What every command that is waited for answers.
    int m_runStatus = 0;
};

TEST_F(LinuxAgentsTest, UnitTextQuotesThePathAndRestartsOnlyAfterFailure)
{
    const std::optional<QString> unit
        = AgentFiles::serviceUnit(kLabel, { kOddPath, QStringLiteral("--watchdog") }, true,
            { { QStringLiteral("DISPLAY"), QStringLiteral(":7") },
                { QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/h/a \"b\" 9%") } });
    ASSERT_TRUE(unit.has_value());
    EXPECT_EQ(*unit,
        QStringLiteral("[Unit]\n"
                       "Description=com.tamso.mac.watchdog\n"
                       "\n"
                       "[Service]\n"
                       "Type=simple\n"
                       "ExecStart=\"/opt/my apps/50%%/tamso\" --watchdog\n"
                       "Restart=always\n"
                       "RestartPreventExitStatus=0\n"
                       "RestartSec=2\n"
                       "Environment=\"DISPLAY=:7\"\n"
                       "Environment=\"XDG_DATA_HOME=/h/a \\\"b\\\" 9%%\"\n"
                       "\n"
                       "[Install]\n"
                       "WantedBy=default.target\n"));
}

TEST_F(LinuxAgentsTest, AutostartTextQuotesThePathByTheEntryRules)
{
    const std::optional<QString> entry
        = AgentFiles::autostartEntry(kLabel, { kOddPath, QStringLiteral("--watchdog") }, true);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(*entry,
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=com.tamso.mac.watchdog\n"
                       "Exec=\"/opt/my apps/50%%/tamso\" --watchdog\n"
                       "Terminal=false\n"
                       "NoDisplay=true\n"
                       "X-GNOME-Autostart-enabled=true\n"
                       "X-Tamso-RestartAfterFailure=true\n"));
}

TEST_F(LinuxAgentsTest, ArgumentsAreEscapedForEachFormat)
{
    struct Case
    {
        const char *name;
        QString argument;
        std::optional<QString> unit;
        std::optional<QString> exec;
    };
    const Case cases[] = {
        { "a plain path stays bare", QStringLiteral("/usr/bin/tamso"), QStringLiteral("/usr/bin/tamso"),
            QStringLiteral("/usr/bin/tamso") },
        { "a percent sign is doubled", QStringLiteral("/a/50%"), QStringLiteral("/a/50%%"), QStringLiteral("/a/50%%") },
        { "a dollar sign is doubled for systemd and quoted for the desktop", QStringLiteral("/a/$HOME"),
            QStringLiteral("/a/$$HOME"), QStringLiteral("\"/a/\\\\$HOME\"") },
        { "a quote is escaped inside quotes", QStringLiteral("/a/\"b"), QStringLiteral("\"/a/\\\"b\""),
            QStringLiteral("\"/a/\\\\\"b\"") },
        { "a backslash is escaped", QStringLiteral("/a\\b"), QStringLiteral("\"/a\\\\b\""),
            QStringLiteral("\"/a\\\\\\\\b\"") },
        { "a backtick is escaped for the desktop", QStringLiteral("/a`b"), QStringLiteral("\"/a`b\""),
            QStringLiteral("\"/a\\\\`b\"") },
        { "a semicolon is quoted", QStringLiteral("/a;b"), QStringLiteral("\"/a;b\""), QStringLiteral("\"/a;b\"") },
        { "an empty argument is kept as quotes", QString(), QStringLiteral("\"\""), QStringLiteral("\"\"") },
        { "a line break is refused", QStringLiteral("/a\nExecStartPre=/bin/rm"), std::nullopt, std::nullopt },
        { "a tab is refused", QStringLiteral("/a\tb"), std::nullopt, std::nullopt },
        { "a delete character is refused", QStringLiteral("/a\x7f"), std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AgentFiles::unitArgument(c.argument), c.unit);
        EXPECT_EQ(AgentFiles::execArgument(c.argument), c.exec);
    }
}

TEST_F(LinuxAgentsTest, AutostartEntryReadsBackExactlyWhatWasWritten)
{
    const QString paths[] = {
        kOddPath,
        QStringLiteral("/home/a b/\"q\"/`x`/$y/\\z/'s'/%%/%u/tamso"),
        QString::fromUtf8("/home/jürgen/приложения/tamso"),
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QStringList program { path, QStringLiteral("--watchdog"), QStringLiteral("two words") };
        const std::optional<QString> entry = AgentFiles::autostartEntry(kLabel, program, true);
        ASSERT_TRUE(entry.has_value());
        const auto read = AgentFiles::readAutostartEntry(*entry);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->program, program);
        EXPECT_TRUE(read->restartAfterFailure);
    }
    EXPECT_FALSE(AgentFiles::readAutostartEntry(QStringLiteral("[Desktop Entry]\nExec=%U\n")).has_value());
    EXPECT_FALSE(AgentFiles::readAutostartEntry(QStringLiteral("[Desktop Entry]\nName=x\n")).has_value());
}

TEST_F(LinuxAgentsTest, SystemdAcceptsTheUnitWhereItsToolIsThere)
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed";
    const QString folder = tempPath() + QStringLiteral("/my apps/50%");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString executable = folder + QStringLiteral("/tamso");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), executable));
    const std::optional<QString> unit = AgentFiles::serviceUnit(kLabel, { executable, QStringLiteral("--watchdog") },
        true, { { QStringLiteral("DISPLAY"), QStringLiteral(":0") } });
    ASSERT_TRUE(unit.has_value());
    const QString unitFile = tempPath() + QStringLiteral("/com.tamso.mac.watchdog.service");
    QFile file(unitFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(unit->toUtf8());
    file.close();

    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, { QStringLiteral("--user"), QStringLiteral("verify"), unitFile });
    ASSERT_TRUE(verify.waitForFinished(20000));
    EXPECT_EQ(verify.exitCode(), 0) << verify.readAll().toStdString();
}

TEST_F(LinuxAgentsTest, UserManagerGetsAnEnabledUnitAndTwoInstallsEqualOne)
{
    giveUserManager();
    LinuxAgents agents(recording());
    agents.installAndStart(watchdog());
    const QString first = read(LinuxAgents::unitPath(kLabel));
    agents.installAndStart(watchdog());

    EXPECT_EQ(
        LinuxAgents::unitPath(kLabel), configHome() + QStringLiteral("/systemd/user/com.tamso.mac.watchdog.service"));
    EXPECT_EQ(read(LinuxAgents::unitPath(kLabel)), first);
    EXPECT_TRUE(first.contains(QStringLiteral("ExecStart=\"/opt/my apps/50%%/tamso\" --watchdog\n")));
    // The program finds the same data and runtime folders as the application that installed it.
    EXPECT_TRUE(first.contains(QStringLiteral("Environment=\"XDG_DATA_HOME=") + dataHome() + QStringLiteral("\"\n")));
    EXPECT_TRUE(
        first.contains(QStringLiteral("Environment=\"XDG_RUNTIME_DIR=") + runtimeDir() + QStringLiteral("\"\n")));
    const QStringList once {
        QStringLiteral("--user stop com.tamso.mac.watchdog.service"),
        QStringLiteral("--user daemon-reload"),
        QStringLiteral("--user enable com.tamso.mac.watchdog.service"),
        QStringLiteral("--user start com.tamso.mac.watchdog.service"),
    };
    EXPECT_EQ(systemctlCalls(), once + once);
    EXPECT_TRUE(detachedStarts().isEmpty());
    EXPECT_FALSE(QFile::exists(LinuxAgents::autostartPath(kLabel)));

    m_calls.clear();
    agents.stopAndRemove(kLabel);
    EXPECT_FALSE(QFile::exists(LinuxAgents::unitPath(kLabel)));
    EXPECT_EQ(systemctlCalls(),
        (QStringList { QStringLiteral("--user stop com.tamso.mac.watchdog.service"),
            QStringLiteral("--user disable com.tamso.mac.watchdog.service"), QStringLiteral("--user daemon-reload") }));
}

TEST_F(LinuxAgentsTest, PathThatSystemdWillNotRunFallsBackToADetachedAgent)
{
    giveUserManager();
    LinuxAgents agents(recording());
    agents.installAndStart(watchdog(QStringLiteral("/opt/it's/tamso")));
    EXPECT_TRUE(systemctlCalls().isEmpty());
    EXPECT_FALSE(QFile::exists(LinuxAgents::unitPath(kLabel)));
    EXPECT_TRUE(QFile::exists(LinuxAgents::autostartPath(kLabel)));
    ASSERT_EQ(detachedStarts().size(), 1);
}

TEST_F(LinuxAgentsTest, WithoutUserManagerTheAgentIsADetachedProcessStartedAgainAtLogin)
{
    LinuxAgents agents(recording());
    agents.installAndStart(watchdog());
    const QString entry = read(LinuxAgents::autostartPath(kLabel));
    agents.installAndStart(watchdog());

    EXPECT_EQ(
        LinuxAgents::autostartPath(kLabel), configHome() + QStringLiteral("/autostart/com.tamso.mac.watchdog.desktop"));
    EXPECT_EQ(read(LinuxAgents::autostartPath(kLabel)), entry);
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/my apps/50%%/tamso\" --watchdog\n")));
    EXPECT_TRUE(systemctlCalls().isEmpty());
    const QList<Call> starts = detachedStarts();
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[0].program, kOddPath);
    EXPECT_EQ(starts[0].arguments, QStringList { QStringLiteral("--watchdog") });

    agents.stopAndRemove(kLabel);
    EXPECT_FALSE(QFile::exists(LinuxAgents::autostartPath(kLabel)));
    EXPECT_FALSE(QFile::exists(SingleInstance::lockPath(kLabel)));
}

TEST_F(LinuxAgentsTest, RemovingWhatWasNeverInstalledIsSilent)
{
    giveUserManager();
    LinuxAgents agents(recording());
    agents.stopAndRemove(kLabel);
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_FALSE(QFile::exists(LinuxAgents::autostartPath(kLabel)));
}

TEST_F(LinuxAgentsTest, RefusedPathWritesNothingAndStartsNothing)
{
    LinuxAgents agents(recording());
    agents.installAndStart(watchdog(QStringLiteral("/opt/a\nb/tamso")));
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_FALSE(QFile::exists(LinuxAgents::autostartPath(kLabel)));
}

TEST_F(LinuxAgentsTest, ApplicationRestartsOnlyAKilledAgentOfOurOwnExecutable)
{
    const QString ours = ProcessIdentity::ownExecutablePath();
    ASSERT_FALSE(ours.isEmpty());
    LinuxAgents agents(recording());
    const auto writeEntry = [](const QString &label, const QStringList &program, bool restart) {
        QFile file(LinuxAgents::autostartPath(label));
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AgentFiles::autostartEntry(label, program, restart)->toUtf8());
    };
    const auto leaveLockFile = [](const QString &label) {
        QFile file(SingleInstance::lockPath(label));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    writeEntry(kLabel, { ours, QStringLiteral("--watchdog") }, true);

    agents.keepAgentsAlive();
    agents.keepAgentsAlive();
    advance(LinuxAgents::kKeepAlivePeriod);
    EXPECT_TRUE(detachedStarts().isEmpty()) << "no lock file: it never ran, or it ended with status 0";

    leaveLockFile(kLabel);
    advance(LinuxAgents::kKeepAlivePeriod);
    ASSERT_EQ(detachedStarts().size(), 1) << "a lock file without a holder: it was killed";
    EXPECT_EQ(detachedStarts()[0].program, ours);
    EXPECT_EQ(detachedStarts()[0].arguments, QStringList { QStringLiteral("--watchdog") });
    EXPECT_EQ(scheduler().pendingCount(), 1);

    m_calls.clear();
    SingleInstance running(kLabel);
    ASSERT_TRUE(running.claim());
    agents.restartKilledAgents();
    EXPECT_TRUE(detachedStarts().isEmpty()) << "it runs";
    running.releaseOnPurpose();

    writeEntry(QStringLiteral("com.example.other"), { QStringLiteral("/usr/bin/other"), QStringLiteral("--x") }, true);
    leaveLockFile(QStringLiteral("com.example.other"));
    writeEntry(QStringLiteral("com.example.plain"), { ours }, false);
    leaveLockFile(QStringLiteral("com.example.plain"));
    agents.restartKilledAgents();
    EXPECT_TRUE(detachedStarts().isEmpty()) << "another program, or one not meant to be kept alive";
}

TEST_F(LinuxAgentsTest, AnAgentRunsOnlyWhenInstalledAsDefinedAndAlive)
{
    const QString ours = ProcessIdentity::ownExecutablePath();
    ASSERT_FALSE(ours.isEmpty());
    LinuxAgents agents(recording());
    const Agents::Definition definition = watchdog(ours);
    EXPECT_FALSE(agents.isInstalledAndRunning(definition)) << "nothing installed";

    // Detached: the autostart entry as it would be written, and a live process holding the agent's lock.
    agents.installAndStart(definition);
    EXPECT_FALSE(agents.isInstalledAndRunning(definition)) << "its process is not running";
    SingleInstance running(kLabel);
    ASSERT_TRUE(running.claim());
    EXPECT_TRUE(agents.isInstalledAndRunning(definition));
    EXPECT_FALSE(agents.isInstalledAndRunning(watchdog(kOddPath))) << "installed for another program";
    running.releaseOnPurpose();

    // A user manager: the unit as it would be written now, and systemd calling it active.
    giveUserManager();
    agents.installAndStart(definition);
    m_calls.clear();
    EXPECT_TRUE(agents.isInstalledAndRunning(definition));
    EXPECT_EQ(systemctlCalls(),
              QStringList {QStringLiteral("--user is-active --quiet com.tamso.mac.watchdog.service")});
    m_runStatus = 3;
    EXPECT_FALSE(agents.isInstalledAndRunning(definition)) << "inactive or failed";
    m_runStatus = 0;
    // Written in another session: the unit would carry a stale display, so it counts as not installed.
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":4242");
    EXPECT_FALSE(agents.isInstalledAndRunning(definition));
    if (display.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);
}

TEST_F(LinuxAgentsTest, RelaunchStartsOurExecutableWithoutArguments)
{
    LinuxAgents agents(recording());
    agents.relaunchMainApplication();
    ASSERT_EQ(detachedStarts().size(), 1);
    EXPECT_EQ(detachedStarts()[0].program, ProcessIdentity::ownExecutablePath());
    EXPECT_TRUE(detachedStarts()[0].arguments.isEmpty());
    EXPECT_EQ(agents.executablePath(), ProcessIdentity::ownExecutablePath());
}

TEST_F(LinuxAgentsTest, StaleTemporariesOfOurEntriesAndUnitsAreRemoved)
{
    const QString autostart = configHome() + QStringLiteral("/autostart/");
    const QString units = configHome() + QStringLiteral("/systemd/user/");
    struct Case
    {
        const char *name;
        QString path;
        bool removed;
    };
    const Case cases[] = {
        {"our unit's write killed midway", units + kLabel + QStringLiteral(".service.AbCdEf"), true},
        {"our autostart entry's write killed midway", autostart + kLabel + QStringLiteral(".desktop.GhIjKl"), true},
        {"the login item's write killed midway", autostart + QStringLiteral("com.tamso.mac.loginlaunch.desktop.MnOpQr"),
         true},
        {"another program's entry write", autostart + QStringLiteral("org.other.app.desktop.StUvWx"), false},
        {"our unit itself", units + kLabel + QStringLiteral(".service"), false},
    };
    for (const Case &c : cases) {
        QDir().mkpath(QFileInfo(c.path).absolutePath());
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(clock().now().addSecs(-600), QFileDevice::FileModificationTime));
    }

    LinuxAgents::removeStaleTemporaries({kLabel, QStringLiteral("com.tamso.mac.loginlaunch")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed);
    }
}

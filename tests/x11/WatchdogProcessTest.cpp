// The real executable in its two roles, as separate processes on the test display. These tests wait
// for real, bounded to a few watchdog periods.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

#include "PollUntil.h"
#include "TamsoMac/App/WatchdogMode.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/HardModeWatchdog.h"
#include "TestEnvironment.h"
#include "platform/LogFile.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "platform/linux/LinuxAgents.h"
#include "platform/linux/ProcessLock.h"

using namespace std::chrono_literals;

namespace {

const QString kBinary = QStringLiteral(TAMSO_BINARY_DIR "/tamso");

// Whether the process runs the real executable under test.
bool runsTamso(pid_t pid)
{
    struct stat theirs = {};
    struct stat binary = {};
    const QByteArray exe = "/proc/" + QByteArray::number(pid) + "/exe";
    return ::stat(exe.constData(), &theirs) == 0 && ::stat(QFile::encodeName(kBinary).constData(), &binary) == 0
        && theirs.st_ino == binary.st_ino && theirs.st_dev == binary.st_dev;
}

// The process of this role that the lock names, when it is ours.
std::optional<pid_t> holderOf(const QString &role)
{
    const std::optional<pid_t> pid = ProcessLock::holder(SingleInstance::lockPath(role));
    if (pid && runsTamso(*pid))
        return pid;
    return std::nullopt;
}

// Whether a process other than `gone` takes the role within the time (it was brought back).
bool replacedWithin(const QString &role, pid_t gone, std::chrono::milliseconds limit)
{
    return pollUntil(
        [&role, gone] {
            const auto pid = holderOf(role);
            return pid && *pid != gone;
        },
        limit);
}

QString output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

class WatchdogProcessTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        // Whatever the tests started or made start ends here, and the guard first, so that it
        // reopens nothing.
        QFile::remove(HardModeWatchdog::statusPath());
        for (const QString &role : {HardModeWatchdog::agentLabel(), SingleInstance::application()}) {
            if (const auto pid = holderOf(role))
                ::kill(*pid, SIGKILL);
        }
        for (QProcess *process : std::as_const(m_children)) {
            process->kill();
            process->waitForFinished(3000);
            delete process;
        }
        TamsoTest::TearDown();
    }

    // Output to `output` when given, else standard output to the test and errors to its own.
    QProcess *start(const QString &program, const QStringList &arguments = {}, const QString &output = {})
    {
        auto *process = new QProcess;
        process->setProgram(program);
        process->setArguments(arguments);
        if (output.isEmpty()) {
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        } else {
            process->setStandardOutputFile(output);
            process->setStandardErrorFile(output);
        }
        process->start();
        m_children.append(process);
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    }

    // The child reads the real clock, so the session's end comes from it too.
    static void writeFutureEnd() { HardModeWatchdog::writeStatus(QDateTime::currentDateTimeUtc().addSecs(3600)); }

    QList<QProcess *> m_children;
};

TEST_F(WatchdogProcessTest, WatchdogWithoutAStatusFileEndsAtOnceWithStatusZero)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QProcess *watchdog = start(kBinary, {QStringLiteral("--watchdog")});
    ASSERT_TRUE(watchdog->waitForFinished(4000));
    EXPECT_EQ(watchdog->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watchdog->exitCode(), 0);
    EXPECT_LT(elapsed.elapsed(), 4000);
    EXPECT_FALSE(QFile::exists(SingleInstance::lockPath(HardModeWatchdog::agentLabel()))) << "it left on purpose";
}

TEST_F(WatchdogProcessTest, WatchdogReopensAKilledAppUntilTheSessionEnds)
{
    // A process that merely bears the name must not pass for the application.
    const QString decoyFolder = tempPath() + QStringLiteral("/decoy");
    QDir().mkpath(decoyFolder);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), decoyFolder + QStringLiteral("/tamso")));
    start(decoyFolder + QStringLiteral("/tamso"), {QStringLiteral("60")});

    writeFutureEnd();
    QProcess *watchdog = start(kBinary, {QStringLiteral("--watchdog")});
    ASSERT_TRUE(pollUntil([] { return holderOf(SingleInstance::application()).has_value(); }, 15s))
        << "the first pass opens the application at once";
    const pid_t first = *holderOf(SingleInstance::application());
    EXPECT_EQ(watchdog->state(), QProcess::Running);

    ::kill(first, SIGKILL);
    ASSERT_TRUE(replacedWithin(SingleInstance::application(), first, WatchdogMode::kPeriod + 15s))
        << "reopened within one period";
    EXPECT_EQ(watchdog->state(), QProcess::Running);

    QFile::remove(HardModeWatchdog::statusPath());
    ASSERT_TRUE(watchdog->waitForFinished(8000)) << "the guard ends at its next pass";
    EXPECT_EQ(watchdog->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watchdog->exitCode(), 0);
}

TEST_F(WatchdogProcessTest, TheWatchdogAndTheAppItReopensLogToAPrivateFile)
{
    // Something the reopened app says as it starts: a stored selection it cannot read.
    {
        UserDefaults defaults(UserDefaults::standardFilePath());
        defaults.set(QStringLiteral("socialSelection.bundleIds"), QStringLiteral("garbage"));
    }
    writeFutureEnd();
    // As under a service manager, nothing the guard writes reaches a terminal.
    QProcess *watchdog = start(kBinary, {QStringLiteral("--watchdog")}, QProcess::nullDevice());
    ASSERT_TRUE(pollUntil([] { return holderOf(SingleInstance::application()).has_value(); }, 15s));
    const pid_t app = *holderOf(SingleInstance::application());

    const QString path = LogFile::standardPath();
    EXPECT_EQ(path, stateHome() + QStringLiteral("/tamso/tamso.log"));
    const QString guardLine
        = QStringLiteral("tamso-watchdog[%1]: TamsoMac: Hard session running without the app; reopening it")
              .arg(watchdog->processId());
    const QString appLine = QStringLiteral("tamso[%1]: TamsoMac: Refused stored socialSelection.bundleIds (the text "
                                           "\"garbage\"); kept the default apps")
                                .arg(app);
    QByteArray content;
    EXPECT_TRUE(pollUntil(
        [&] {
            QFile file(path);
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return content.contains(guardLine.toUtf8()) && content.contains(appLine.toUtf8());
        },
        15s))
        << content.toStdString();
    EXPECT_EQ(QFile::permissions(path) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    struct stat folder = {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
}

TEST_F(WatchdogProcessTest, RunningAppRestartsAKilledDetachedWatchdog)
{
    writeFutureEnd();
    start(kBinary);
    ASSERT_TRUE(pollUntil([] { return holderOf(SingleInstance::application()).has_value(); }, 15s));

    // Installed as the blocker does, from a process of its own (this test) where no user manager runs.
    LinuxAgents agents;
    const Agents::Definition definition {HardModeWatchdog::agentLabel(), {kBinary, QStringLiteral("--watchdog")}, true};
    agents.installAndStart(definition);
    ASSERT_TRUE(pollUntil([] { return holderOf(HardModeWatchdog::agentLabel()).has_value(); }, 15s));
    const pid_t first = *holderOf(HardModeWatchdog::agentLabel());

    agents.installAndStart(definition);
    ASSERT_TRUE(replacedWithin(HardModeWatchdog::agentLabel(), first, 15s));
    EXPECT_FALSE(runsTamso(first)) << "installing again replaced the watchdog instead of adding one";
    const pid_t second = *holderOf(HardModeWatchdog::agentLabel());
    EXPECT_TRUE(QFile::exists(LinuxAgents::autostartPath(HardModeWatchdog::agentLabel())));

    ::kill(second, SIGKILL);
    ASSERT_TRUE(replacedWithin(HardModeWatchdog::agentLabel(), second, LinuxAgents::kKeepAlivePeriod + 15s))
        << "the application brought the killed watchdog back";
    const pid_t third = *holderOf(HardModeWatchdog::agentLabel());

    agents.stopAndRemove(HardModeWatchdog::agentLabel());
    EXPECT_FALSE(holderOf(HardModeWatchdog::agentLabel()).has_value());
    EXPECT_FALSE(runsTamso(third));
    EXPECT_FALSE(QFile::exists(LinuxAgents::autostartPath(HardModeWatchdog::agentLabel())));
    QThread::msleep(static_cast<unsigned long>((LinuxAgents::kKeepAlivePeriod + 1s) / 1ms));
    EXPECT_FALSE(holderOf(HardModeWatchdog::agentLabel()).has_value()) << "a removed agent stays away";
}

TEST_F(WatchdogProcessTest, ARestoredSessionIsGuardedByAWatchdogOfItsOwnName)
{
    // A session that was running when the machine went down: its record is all that is left.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    HardBlockSession session;
    session.id = QUuid::createUuid();
    session.stakedTokens = 100;
    session.startDate = now.addSecs(-120);
    session.gracePeriodEnd = now.addSecs(-60);
    session.endDate = now.addSecs(3600);
    {
        UserDefaults defaults(UserDefaults::standardFilePath());
        defaults.set(AppBlocker::modeKey, QStringLiteral("Hard"));
        defaults.set(AppBlocker::hardKey, session.encode());
    }

    start(kBinary);
    ASSERT_TRUE(pollUntil([] { return holderOf(SingleInstance::application()).has_value(); }, 15s));
    ASSERT_TRUE(pollUntil([] { return holderOf(HardModeWatchdog::agentLabel()).has_value(); }, 15s))
        << "the restored session is guarded again";
    const pid_t watchdog = *holderOf(HardModeWatchdog::agentLabel());
    // Its own process name, so that ending the application by its name leaves the guard.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(watchdog));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_EQ(comm.readAll().trimmed(), QByteArray("tamso-watchdog"));

    const pid_t first = *holderOf(SingleInstance::application());
    ::kill(first, SIGKILL);
    ASSERT_TRUE(replacedWithin(SingleInstance::application(), first, WatchdogMode::kPeriod + 15s))
        << "the watchdog reopened the killed application";
    EXPECT_TRUE(holderOf(HardModeWatchdog::agentLabel()).has_value());
}

TEST_F(WatchdogProcessTest, SecondStartRaisesTheFirstAndLeaves)
{
    QProcess *first = start(kBinary);
    ASSERT_TRUE(pollUntil([] { return holderOf(SingleInstance::application()).has_value(); }, 15s));
    const QString pid = QString::number(first->processId());
    QString window;
    // The application's managed window: its tray icon shows too, but is no client of the window manager.
    ASSERT_TRUE(pollUntil(
        [&] {
            const QString clients
                = output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
            const QStringList ours
                = output(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString &candidate : ours) {
                const QString hex = QStringLiteral("0x") + QString::number(candidate.toULongLong(), 16);
                if (clients.contains(QRegularExpression(QRegularExpression::escape(hex) + QStringLiteral("\\b")))) {
                    window = candidate;
                    return true;
                }
            }
            return false;
        },
        5s));
    // Minimised windows carry the hidden state; whether the window has the focus depends on what else
    // the shared test display shows meanwhile, so the state is what counts.
    const auto minimised = [&window] {
        return output(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")})
            .contains(QLatin1String("_NET_WM_STATE_HIDDEN"));
    };
    output(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), window});
    ASSERT_TRUE(pollUntil(minimised, 15s));

    QProcess *second = start(kBinary);
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(pollUntil([&] { return !minimised(); }, 15s)) << "the first window came back to the front";
}

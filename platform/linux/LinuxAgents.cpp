#include "platform/linux/LinuxAgents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/linux/ChildProcess.h"
#include "platform/linux/ProcessIdentity.h"
#include "platform/linux/ProcessLock.h"

namespace {

const QLatin1String kVariables[] = {
    QLatin1String("DISPLAY"),
    QLatin1String("XAUTHORITY"),
    QLatin1String("WAYLAND_DISPLAY"),
    QLatin1String("DBUS_SESSION_BUS_ADDRESS"),
    QLatin1String("XDG_SESSION_TYPE"),
    QLatin1String("XDG_CURRENT_DESKTOP"),
    QLatin1String("XDG_CONFIG_HOME"),
    QLatin1String("XDG_DATA_HOME"),
    QLatin1String("XDG_CACHE_HOME"),
    QLatin1String("XDG_RUNTIME_DIR"),
    QLatin1String("LANG"),
};

QString unitName(const QString &label)
{
    return label + QStringLiteral(".service");
}

// Waits (briefly, on the calling thread) until nobody holds the lock.
bool waitForRelease(const QString &lockPath, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (!ProcessLock::holder(lockPath))
            return true;
        QThread::msleep(20);
    }
    return !ProcessLock::holder(lockPath);
}

// Whether this process runs as a service of the user manager (its control group is named after the
// unit), as an agent does; an application started from a desktop runs in a scope instead.
bool runsInService()
{
    QFile cgroup(QStringLiteral("/proc/self/cgroup"));
    if (!cgroup.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : cgroup.readAll().split('\n')) {
        if (line.trimmed().endsWith(".service"))
            return true;
    }
    return false;
}

} // namespace

LinuxAgents::Commands LinuxAgents::systemCommands()
{
    return {
        [](const QString &program, const QStringList &arguments) { return ChildProcess::run(program, arguments); },
        [](const QString &program, const QStringList &arguments) {
            return ChildProcess::startDetached(program, arguments);
        },
    };
}

LinuxAgents::LinuxAgents(Commands commands, QObject *parent)
    : QObject(parent)
    , m_commands(std::move(commands))
{
}

bool LinuxAgents::hasUserManager()
{
    return QFileInfo::exists(Paths::runtime() + QStringLiteral("/systemd/private"));
}

QString LinuxAgents::unitPath(const QString &label)
{
    return Paths::config() + QStringLiteral("/systemd/user/") + unitName(label);
}

QString LinuxAgents::autostartPath(const QString &label)
{
    return Paths::config() + QStringLiteral("/autostart/") + label + QStringLiteral(".desktop");
}

void LinuxAgents::removeStaleTemporaries(const QStringList &labels)
{
    QStringList units;
    QStringList entries;
    for (const QString &label : labels) {
        units.append(QFileInfo(unitPath(label)).fileName());
        entries.append(QFileInfo(autostartPath(label)).fileName());
    }
    AtomicFile::removeStaleTemporaries(QFileInfo(unitPath(QString())).absolutePath(),
                                       [&units](const QString &target) { return units.contains(target); });
    AtomicFile::removeStaleTemporaries(QFileInfo(autostartPath(QString())).absolutePath(),
                                       [&entries](const QString &target) { return entries.contains(target); });
}

AgentFiles::Environment LinuxAgents::sessionEnvironment()
{
    AgentFiles::Environment environment;
    for (const QLatin1String name : kVariables) {
        const QByteArray key = name.latin1();
        if (qEnvironmentVariableIsSet(key.constData()))
            environment.append({ name, qEnvironmentVariable(key.constData()) });
    }
    return environment;
}

void LinuxAgents::installAndStart(const Definition &definition)
{
    if (definition.label.isEmpty() || definition.programArguments.isEmpty())
        return;
    // A program that systemd cannot run from a unit (see AgentFiles) is kept alive the other way.
    if (!hasUserManager() || !installUnit(definition))
        installDetached(definition);
}

void LinuxAgents::stopAndRemove(const QString &label)
{
    if (label.isEmpty())
        return;
    // Both kinds, whichever was installed: the session may have gained or lost its user manager since.
    if (QFile::exists(unitPath(label)))
        removeUnit(label);
    removeDetached(label);
}

bool LinuxAgents::isInstalledAndRunning(const Definition &definition) const
{
    if (definition.label.isEmpty() || definition.programArguments.isEmpty())
        return false;
    // Checked the way installAndStart() would install it: a file with other content (another program,
    // another session's environment) counts as not installed, so installing brings it up to date.
    const auto holds = [](const QString &path, const QString &text) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.read(64 * 1024) == text.toUtf8();
    };
    if (hasUserManager()) {
        const std::optional<QString> unit = AgentFiles::serviceUnit(
            definition.label, definition.programArguments, definition.restartAfterFailure, sessionEnvironment());
        if (unit) {
            return holds(unitPath(definition.label), *unit)
                && m_commands.run(QStringLiteral("systemctl"),
                                  {QStringLiteral("--user"), QStringLiteral("is-active"), QStringLiteral("--quiet"),
                                   unitName(definition.label)})
                == 0;
        }
    }
    const std::optional<QString> entry
        = AgentFiles::autostartEntry(definition.label, definition.programArguments, definition.restartAfterFailure);
    return entry && holds(autostartPath(definition.label), *entry) && SingleInstance::isRunning(definition.label);
}

QString LinuxAgents::executablePath() const
{
    return ProcessIdentity::ownExecutablePath();
}

bool LinuxAgents::isMainApplicationRunning() const
{
    return SingleInstance::isRunning(SingleInstance::application());
}

void LinuxAgents::relaunchMainApplication()
{
    const QString executable = executablePath();
    if (executable.isEmpty())
        return;
    // Started from a unit, the application would live in the unit's control group and go down with it
    // when the unit stops; it gets a scope of its own instead.
    const QString systemdRun = ChildProcess::find(QStringLiteral("systemd-run"));
    if (!systemdRun.isEmpty() && hasUserManager() && runsInService()) {
        m_commands.startDetached(systemdRun,
            { QStringLiteral("--user"), QStringLiteral("--scope"), QStringLiteral("--quiet"),
                QStringLiteral("--collect"), QStringLiteral("--"), executable });
        return;
    }
    m_commands.startDetached(executable, {});
}

int LinuxAgents::systemctl(const QStringList &arguments)
{
    return m_commands.run(QStringLiteral("systemctl"), QStringList { QStringLiteral("--user") } + arguments);
}

bool LinuxAgents::installUnit(const Definition &definition)
{
    const std::optional<QString> text = AgentFiles::serviceUnit(
        definition.label, definition.programArguments, definition.restartAfterFailure, sessionEnvironment());
    if (!text)
        return false;
    // A failed write still goes on: an older unit may be there to start.
    AtomicFile::write(unitPath(definition.label), text->toUtf8());
    const QString unit = unitName(definition.label);
    systemctl({ QStringLiteral("stop"), unit });
    systemctl({ QStringLiteral("daemon-reload") });
    systemctl({ QStringLiteral("enable"), unit });
    systemctl({ QStringLiteral("start"), unit });
    return true;
}

void LinuxAgents::removeUnit(const QString &label)
{
    const QString unit = unitName(label);
    systemctl({ QStringLiteral("stop"), unit });
    systemctl({ QStringLiteral("disable"), unit });
    if (QFile::remove(unitPath(label)))
        systemctl({ QStringLiteral("daemon-reload") });
}

void LinuxAgents::installDetached(const Definition &definition)
{
    const std::optional<QString> text
        = AgentFiles::autostartEntry(definition.label, definition.programArguments, definition.restartAfterFailure);
    if (!text)
        return;
    AtomicFile::write(autostartPath(definition.label), text->toUtf8());
    stopDetached(definition.label, definition.programArguments.front());
    m_commands.startDetached(definition.programArguments.front(), definition.programArguments.mid(1));
}

void LinuxAgents::removeDetached(const QString &label)
{
    const std::optional<AgentFiles::AutostartProgram> installed = readEntry(label);
    // The entry goes first, so that nothing restarts the agent while it is being stopped.
    QFile::remove(autostartPath(label));
    stopDetached(label, installed ? installed->program.front() : QString());
    // Gone on purpose now; a file still held belongs to a process we may not stop, and stays.
    if (!ProcessLock::holder(SingleInstance::lockPath(label)))
        QFile::remove(SingleInstance::lockPath(label));
}

std::optional<AgentFiles::AutostartProgram> LinuxAgents::readEntry(const QString &label)
{
    QFile file(autostartPath(label));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return AgentFiles::readAutostartEntry(QString::fromUtf8(file.read(64 * 1024)));
}

void LinuxAgents::stopDetached(const QString &label, const QString &program)
{
    const QString lockPath = SingleInstance::lockPath(label);
    const std::optional<pid_t> holder = ProcessLock::holder(lockPath);
    // Only a process of this user running the agent's program (or ours) is ever signalled: a lock
    // holder of another program is left alone.
    if (!holder || *holder == ::getpid())
        return;
    const std::optional<ProcessIdentity> process = ProcessIdentity::of(*holder);
    if (!process || (!process->runsOwnExecutable() && (program.isEmpty() || !process->runsExecutable(program))))
        return;
    ::kill(*holder, SIGTERM);
    if (waitForRelease(lockPath, 2000))
        return;
    ::kill(*holder, SIGKILL);
    waitForRelease(lockPath, 1000);
}

void LinuxAgents::keepAgentsAlive()
{
    if (m_keepAlive.isActive())
        return;
    m_keepAlive = Scheduler::current().every(kKeepAlivePeriod, this, [this] { restartKilledAgents(); });
}

void LinuxAgents::restartKilledAgents()
{
    const QStringList entries
        = QDir(Paths::config() + QStringLiteral("/autostart")).entryList({ QStringLiteral("*.desktop") }, QDir::Files);
    for (const QString &entry : entries) {
        const QString label = entry.chopped(8);
        if (!SingleInstance::endedWithoutRelease(label))
            continue;
        const std::optional<AgentFiles::AutostartProgram> program = readEntry(label);
        // Only our own executable, and only where we asked for it, is brought back.
        if (!program || !program->restartAfterFailure || !ProcessIdentity::isOwnExecutable(program->program.front()))
            continue;
        m_commands.startDetached(program->program.front(), program->program.mid(1));
    }
}

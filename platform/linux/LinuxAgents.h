#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/Agents.h"
#include "platform/Scheduler.h"
#include "platform/linux/AgentFiles.h"

// Agents on Linux. Where a systemd user manager runs, an agent is a user unit named after its label,
// enabled so that it starts at every login, and restarted by systemd after every exit but one with
// status 0. Where none runs, it is a detached process in its own session, started again at each login
// by an XDG autostart entry; while the application runs, it restarts such an agent when it was killed.
//
// A killed agent is told from one that ended on purpose by its lock in the runtime folder (see
// SingleInstance): the agent takes the lock named after its label and removes it when it ends with
// status 0, so a lock file without a holder means that the agent was killed or crashed.
class LinuxAgents final : public QObject, public Agents
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinuxAgents)

public:
    // How child processes run; tests record them instead.
    struct Commands
    {
        std::function<int(const QString &program, const QStringList &arguments)> run;
        std::function<std::optional<qint64>(const QString &program, const QStringList &arguments)> startDetached;
    };
    static Commands systemCommands();

    // How often the application looks for a killed agent.
    static constexpr std::chrono::seconds kKeepAlivePeriod {5};

    explicit LinuxAgents(Commands commands = systemCommands(), QObject *parent = nullptr);

    void installAndStart(const Definition &definition) override;
    void stopAndRemove(const QString &label) override;
    bool isInstalledAndRunning(const Definition &definition) const override;
    QString executablePath() const override;
    bool isMainApplicationRunning() const override;
    void relaunchMainApplication() override;

    // From now on, restarts every installed detached agent that was killed, including those installed
    // by an earlier run. Only the application does this, never an agent.
    void keepAgentsAlive();
    // One round of that (also run by keepAgentsAlive() every period).
    void restartKilledAgents();

    // Whether a systemd user manager serves this session.
    static bool hasUserManager();
    static QString unitPath(const QString &label);
    static QString autostartPath(const QString &label);
    // Removes what writes of these agents' units and autostart entries left when they were killed midway.
    static void removeStaleTemporaries(const QStringList &labels);
    // The variables of the graphical session that a unit passes on to its program, which may have to
    // open the application's window on this display.
    static AgentFiles::Environment sessionEnvironment();

private:
    bool installUnit(const Definition &definition);
    void removeUnit(const QString &label);
    void installDetached(const Definition &definition);
    void removeDetached(const QString &label);
    void stopDetached(const QString &label, const QString &program);
    static std::optional<AgentFiles::AutostartProgram> readEntry(const QString &label);
    int systemctl(const QStringList &arguments);

    Commands m_commands;
    ScheduledTask m_keepAlive;
};

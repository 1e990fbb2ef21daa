#include "TamsoMac/App/ProcessEntry.h"

#include <QCoreApplication>

#include <cstring>

#include "TamsoMac/App/WatchdogMode.h"
#include "TamsoMac/Core/HardModeWatchdog.h"
#include "platform/Log.h"
#include "platform/LogFile.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/linux/LinuxAgents.h"
#include "platform/linux/ProcessIdentity.h"

namespace {
constexpr char kWatchdogArgument[] = "--watchdog";
constexpr char kWatchdogProcessName[] = "tamso-watchdog";
} // namespace

bool ProcessEntry::hasWatchdogArgument(const QStringList &arguments)
{
    return arguments.contains(QLatin1String(kWatchdogArgument));
}

bool ProcessEntry::hasWatchdogArgument(int argc, char **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], kWatchdogArgument) == 0)
            return true;
    }
    return false;
}

int ProcessEntry::runWatchdog(int argc, char **argv)
{
    // A name of its own, so that ending the application by its name ("pkill -x tamso") leaves the
    // guard that reopens it. Set before any thread starts, as threads take the name they are born with.
    ProcessIdentity::setOwnName(kWatchdogProcessName);
    // Started by a service manager or by the app, it has no terminal: its lines go to the app's log file.
    Log::copyToFile(LogFile::standardPath());
    QCoreApplication app(argc, argv);

    // One guardian is enough; a second one (an install racing a login start) leaves quietly.
    SingleInstance guard(HardModeWatchdog::agentLabel());
    if (!guard.claim() && SingleInstance::isRunning(HardModeWatchdog::agentLabel()))
        return 0;

    LinuxAgents agents;
    Platform::Services services;
    services.agents = &agents;
    Platform::install(services);

    WatchdogMode mode;
    bool ended = false;
    QObject::connect(&mode, &WatchdogMode::finished, &app, [&ended] {
        ended = true;
        QCoreApplication::exit(0);
    });
    mode.start();
    if (!ended)
        QCoreApplication::exec();
    // Leaving on purpose removes the lock file, so nobody takes this end for a kill.
    guard.releaseOnPurpose();
    Platform::uninstall();
    return 0;
}

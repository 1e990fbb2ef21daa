#pragma once

#include <QStringList>

// The executable's two roles: the desktop application, or, with "--watchdog" anywhere among its
// arguments, the headless guardian of a hard session.
class ProcessEntry
{
public:
    ProcessEntry() = delete;

    // Whole-word match with each argument, the program's own path included.
    static bool hasWatchdogArgument(const QStringList &arguments);
    static bool hasWatchdogArgument(int argc, char **argv);

    // Runs the guardian until the hard session is over; its exit status is always 0, so the agent
    // that keeps it alive lets it end. No window, no display connection, no settings; its log lines go
    // to the app's log file.
    static int runWatchdog(int argc, char **argv);
};

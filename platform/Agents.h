#pragma once

#include <QString>
#include <QStringList>

// Background helpers that the desktop's service manager runs on the user's behalf, and the checks
// a helper makes on the main application. Reached through Platform::agents().
//
// On Linux an agent is a systemd user unit where a user manager runs, otherwise a detached process;
// commands always run with argument lists, never through a shell. Every operation swallows its
// errors: the caller is never told, as a missing guard must not break the application.
class Agents
{
public:
    struct Definition
    {
        // The agent's name, unique per user ("com.tamso.mac.watchdog").
        QString label;
        // The executable's absolute path, then its arguments.
        QStringList programArguments;
        // Restarted by the service manager after every exit that is not a success (a kill, a crash),
        // never after a clean exit with status 0.
        bool restartAfterFailure = true;

        bool operator==(const Definition &other) const = default;
    };

    virtual ~Agents() = default;

    // Installs the agent and starts it now. An agent of the same label that is loaded or running is
    // stopped and replaced first, so installing twice ends as installing once.
    virtual void installAndStart(const Definition &definition) = 0;
    // Stops the agent when it runs and removes it, so nothing starts it again. Nothing installed is
    // not an error.
    virtual void stopAndRemove(const QString &label) = 0;
    // Whether the agent is installed exactly as defined and its process runs now, so that installing
    // it again would only replace a working guard.
    virtual bool isInstalledAndRunning(const Definition &definition) const = 0;

    // The path of this process's own executable, for an agent that runs it again.
    virtual QString executablePath() const = 0;
    // Whether the main application (not a helper process of the same executable) runs for this user.
    virtual bool isMainApplicationRunning() const = 0;
    // Starts the main application again, detached, without arguments. Does not wait; a failure to
    // start is ignored.
    virtual void relaunchMainApplication() = 0;
};

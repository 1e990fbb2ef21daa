#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// What brings the application back during a hard session when the user kills it: the status file
// that says until when the session runs, the agent that keeps a watchdog process (this executable
// with "--watchdog") alive while it is installed, and the two checks that the watchdog makes. It keeps
// nothing in memory; all it knows lives in files and in the agent.
//
// Nothing here reports an error: a session that cannot be guarded still runs, and the watchdog ends
// itself (exit status 0) whenever the status file no longer names a future end.
class HardModeWatchdog
{
public:
    HardModeWatchdog() = delete;

    // The content of the status file: the end of the running hard session.
    struct Status
    {
        QDateTime endsAt;

        // {"endsAt": seconds since 2001-01-01 as a number}, compact.
        QByteArray encoded() const;
        // None unless the bytes are a JSON object with a number under "endsAt"; other keys are
        // ignored.
        static std::optional<Status> decode(const QByteArray &bytes);
    };

    // The agent's name, which also names its unit, its autostart entry and its lock.
    static QString agentLabel();

    // Writes the end of the running session (atomically), or deletes the file when there is none.
    static void writeStatus(const std::optional<QDateTime> &endsAt);
    // The status file as the watchdog reads it in each pass: none when it is missing, unreadable or
    // undecodable.
    static std::optional<Status> readStatus();

    // Installs the agent that runs this executable with "--watchdog" and starts it now, replacing an
    // earlier one; from now on it is started again after a kill and at each login while installed.
    static void installAgent();
    // The same for a session that runs already (restored at start): a watchdog that is installed as
    // it should be and runs is left alone, anything else is installed afresh.
    static void ensureAgentInstalled();
    // Stops the watchdog and removes the agent. The status file is left to the next state save.
    static void removeAgent();

    // Whether the application runs for this user (not merely a process with its name).
    static bool isMainAppRunning();
    // Starts the application again, without waiting for it.
    static void relaunchApp();

    // $XDG_DATA_HOME/tamso/hard_session.json.
    static QString statusPath();
};

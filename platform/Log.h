#pragma once

#include <QString>

#include <chrono>
#include <functional>

// One line per event. System lines go to syslog exactly as given ("TamsoMac: ..."); storage errors
// go to standard output ("[UsageStore] Save error: ..."). Once copyToFile() is called, every line also
// goes to that file (see LogFile). Control characters are escaped so that a line always stays one line,
// whatever a file name or server message holds.
class Log
{
public:
    enum class Channel { System, Console };
    using Sink = std::function<void(Channel channel, const QString &line)>;

    static void system(const QString &line);
    static void console(const QString &line);

    static QString sanitized(const QString &line);

    // Copies every later line, of both channels, into the log file at `path` (an empty path stops). What
    // is queued for it is written out when the process ends.
    static void copyToFile(const QString &path);
    // Waits until the lines logged so far are in the file (tests).
    static bool flushFile(std::chrono::milliseconds limit);

    // Captures every line instead of writing it to syslog or standard output (tests); the file copy, when
    // on, still gets it. An empty sink restores the real outputs.
    static void setSinkForTesting(Sink sink);
};

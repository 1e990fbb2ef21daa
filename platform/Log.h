#pragma once

#include <QString>

#include <functional>

// One line per event. System lines go to syslog exactly as given ("TamsoMac: ..."); storage errors
// go to standard output ("[UsageStore] Save error: ..."). Control characters are escaped so that a
// line always stays one line, whatever a file name or server message holds.
class Log
{
public:
    enum class Channel { System, Console };
    using Sink = std::function<void(Channel channel, const QString &line)>;

    static void system(const QString &line);
    static void console(const QString &line);

    static QString sanitized(const QString &line);

    // Captures every line instead of writing it (tests); an empty sink restores the real outputs.
    static void setSinkForTesting(Sink sink);
};

#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <syslog.h>

#include "platform/LogFile.h"

namespace {

// Never deleted while the process runs on: a line may come from any object's destructor, up to the very
// end. Only replaced (tests) or ended by copyToFile().
std::atomic<LogFile *> g_file {nullptr};

Log::Sink &sink()
{
    static Log::Sink s;
    return s;
}

void emitLine(Log::Channel channel, const QString &line)
{
    const QString clean = Log::sanitized(line);
    if (LogFile *file = g_file.load())
        file->append(clean);
    if (sink()) {
        sink()(channel, clean);
        return;
    }
    const QByteArray utf8 = clean.toUtf8();
    if (channel == Log::Channel::System) {
        static const bool opened = [] {
            openlog("tamso", LOG_PID, LOG_USER);
            return true;
        }();
        Q_UNUSED(opened);
        syslog(LOG_NOTICE, "%s", utf8.constData());
    } else {
        std::fprintf(stdout, "%s\n", utf8.constData());
        std::fflush(stdout);
    }
}

} // namespace

void Log::system(const QString &line)
{
    emitLine(Channel::System, line);
}

void Log::console(const QString &line)
{
    emitLine(Channel::Console, line);
}

QString Log::sanitized(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void Log::copyToFile(const QString &path)
{
    using namespace std::chrono_literals;
    // What is queued at the end of the process is written before it goes.
    static const bool flushedAtExit = [] {
        std::atexit([] {
            if (LogFile *file = g_file.load())
                file->flush(2s);
        });
        return true;
    }();
    Q_UNUSED(flushedAtExit);
    delete g_file.exchange(path.isEmpty() ? nullptr : new LogFile(path));
}

bool Log::flushFile(std::chrono::milliseconds limit)
{
    LogFile *file = g_file.load();
    return !file || file->flush(limit);
}

void Log::setSinkForTesting(Sink s)
{
    sink() = std::move(s);
}

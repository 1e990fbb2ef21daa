#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

#include "TestEnvironment.h"
#include "platform/Log.h"
#include "platform/LogFile.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

QStringList logFileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

mode_t logModeOf(const QString &path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// "<time> <process>[<pid>]: <text>", the text as logged.
const QRegularExpression
    kStampedLogLine(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z [^\\[]+\\[\\d+\\]: (.*)$"_s);

QString loggedText(const QString &line)
{
    const QRegularExpressionMatch match = kStampedLogLine.match(line);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("<unstamped> ") + line;
}

} // namespace

class LogFileTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        Log::copyToFile({});
        TamsoTest::TearDown();
    }
};

TEST_F(LogFileTest, EveryLineAlsoLandsInAPrivateFileInTheStateFolder)
{
    EXPECT_EQ(LogFile::standardPath(), stateHome() + u"/tamso/tamso.log"_s);
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(LogFile::standardPath(), QDir::homePath() + u"/.local/state/tamso/tamso.log"_s);
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(LogFile::standardPath(), QDir::homePath() + u"/.local/state/tamso/tamso.log"_s) << "only absolute";
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome()));

    // Left open to others by something earlier: closed again.
    const QString folder = stateHome() + u"/tamso"_s;
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString path = LogFile::standardPath();
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("an older line\n");
    }
    ::chmod(QFile::encodeName(path).constData(), 0644);

    Log::copyToFile(path);
    Log::system(u"TamsoMac: one"_s);
    Log::console(u"[UsageStore] Save error: two\nlines"_s);
    ASSERT_TRUE(Log::flushFile(10s));

    const QStringList lines = logFileLines(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), u"an older line"_s);
    EXPECT_EQ(loggedText(lines.at(1)), u"TamsoMac: one"_s);
    EXPECT_EQ(loggedText(lines.at(2)), u"[UsageStore] Save error: two\\nlines"_s) << "one line stays one line";
    EXPECT_EQ(logModeOf(folder), 0700u);
    EXPECT_EQ(logModeOf(path), 0600u);
    EXPECT_TRUE(logged(u"TamsoMac: one"_s)) << "the other outputs still get every line";
}

TEST_F(LogFileTest, AFullFileIsMovedAsideAndOnlyOneOlderCopyIsKept)
{
    const QString path = tempPath() + u"/logs/tamso.log"_s;
    {
        LogFile file(path, 1000);
        for (int i = 0; i < 100; ++i)
            file.append(u"line %1 %2"_s.arg(i, 3, 10, QChar(u'0')).arg(QString(20, u'x')));
        ASSERT_TRUE(file.flush(10s));
    }
    const QStringList current = logFileLines(path);
    const QStringList older = logFileLines(path + u".1"_s);
    EXPECT_LE(QFileInfo(path).size(), 1000);
    EXPECT_LE(QFileInfo(path + u".1"_s).size(), 1000);
    EXPECT_GE(QFileInfo(path + u".1"_s).size(), 900) << "moved aside full";
    EXPECT_FALSE(QFile::exists(path + u".2"_s));
    ASSERT_FALSE(current.isEmpty());
    ASSERT_FALSE(older.isEmpty());
    EXPECT_TRUE(loggedText(current.last()).startsWith(u"line 099 "_s));
    // The two files hold the last lines, in order, each whole.
    const QStringList kept = older + current;
    const int first = loggedText(kept.first()).mid(5, 3).toInt();
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ(loggedText(kept.at(i)), u"line %1 %2"_s.arg(first + i, 3, 10, QChar(u'0')).arg(QString(20, u'x')));
}

TEST_F(LogFileTest, TwoProcessesShareTheFileWithoutTornLinesOrALostFullCopy)
{
    // Two writers with descriptors of their own, as the app and its watchdog have.
    const QString path = tempPath() + u"/tamso.log"_s;
    constexpr qint64 kCap = 4000;
    {
        LogFile app(path, kCap);
        LogFile watchdog(path, kCap);
        for (int i = 0; i < 400; ++i) {
            app.append(u"app %1"_s.arg(i));
            watchdog.append(u"watchdog %1"_s.arg(i));
        }
        ASSERT_TRUE(app.flush(10s));
        ASSERT_TRUE(watchdog.flush(10s));
    }
    const QRegularExpression whole(u"^(app|watchdog) \\d+$"_s);
    for (const QString &name : {path, path + u".1"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList lines = logFileLines(name);
        ASSERT_FALSE(lines.isEmpty());
        for (const QString &line : lines)
            EXPECT_TRUE(whole.match(loggedText(line)).hasMatch()) << line.toStdString();
        EXPECT_LE(QFileInfo(name).size(), kCap + 100);
    }

    // One moves the full file aside; the other, still holding it open, follows to the new one instead of
    // growing the old copy or moving the new file over it.
    QFile::remove(path);
    QFile::remove(path + u".1"_s);
    LogFile app(path, kCap);
    LogFile watchdog(path, kCap);
    for (int i = 0; QFileInfo(path).size() < kCap - 200; ++i) {
        app.append(u"app %1"_s.arg(i));
        ASSERT_TRUE(app.flush(10s));
    }
    const QStringList full = logFileLines(path);
    watchdog.append(u"watchdog %1"_s.arg(QString(300, u'w')));
    ASSERT_TRUE(watchdog.flush(10s));
    app.append(u"app last"_s);
    ASSERT_TRUE(app.flush(10s));
    EXPECT_EQ(logFileLines(path + u".1"_s), full);
    const QStringList current = logFileLines(path);
    ASSERT_EQ(current.size(), 2);
    EXPECT_TRUE(loggedText(current.at(0)).startsWith(u"watchdog www"_s));
    EXPECT_EQ(loggedText(current.at(1)), u"app last"_s);
}

TEST_F(LogFileTest, NothingIsWrittenThroughALinkOrIntoAFolderOfSomeoneElse)
{
    const QString target = tempPath() + u"/elsewhere"_s;
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("untouched\n");
    }
    const QString folder = tempPath() + u"/state"_s;
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(target, folder + u"/tamso.log"_s));
    {
        LogFile file(folder + u"/tamso.log"_s);
        file.append(u"TamsoMac: a line"_s);
        ASSERT_TRUE(file.flush(10s));
    }
    EXPECT_EQ(logFileLines(target), QStringList {u"untouched"_s});

    // A link in place of the log's folder.
    QDir().mkpath(tempPath() + u"/real"_s);
    ASSERT_TRUE(QFile::link(tempPath() + u"/real"_s, tempPath() + u"/linked"_s));
    {
        LogFile file(tempPath() + u"/linked/tamso.log"_s);
        file.append(u"TamsoMac: a line"_s);
        ASSERT_TRUE(file.flush(10s));
    }
    EXPECT_FALSE(QFile::exists(tempPath() + u"/real/tamso.log"_s));
}

#include <QFile>

#include <vector>

#include "TamsoMac/App/ProcessEntry.h"
#include "TamsoMac/App/WatchdogMode.h"
#include "TamsoMac/Core/HardModeWatchdog.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TestEnvironment.h"
#include "platform/AtomicFile.h"

using namespace std::chrono_literals;

class ProcessEntryTest : public TamsoTest
{
protected:
    void writeStatusBytes(const QByteArray &bytes)
    {
        ASSERT_TRUE(AtomicFile::write(HardModeWatchdog::statusPath(), bytes));
    }

    QByteArray endsAtJson(const QDateTime &end) const
    {
        return "{\"endsAt\":" + QByteArray::number(JsonCoding::encodeDate(end), 'f', 3) + '}';
    }

    WatchdogMode::Actions countingActions()
    {
        return { [this] { return m_appRunning; }, [this] { ++m_relaunches; } };
    }

    bool m_appRunning = false;
    int m_relaunches = 0;
};

TEST_F(ProcessEntryTest, WatchdogArgumentMustMatchAWholeArgument)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        bool watchdog;
    };
    const Case cases[] = {
        { "no argument starts the application", { QStringLiteral("/usr/bin/tamso") }, false },
        { "the flag alone", { QStringLiteral("/usr/bin/tamso"), QStringLiteral("--watchdog") }, true },
        { "the flag after others",
            { QStringLiteral("/usr/bin/tamso"), QStringLiteral("-v"), QStringLiteral("--watchdog") }, true },
        { "the flag as the program path", { QStringLiteral("--watchdog") }, true },
        { "a longer word starts the application", { QStringLiteral("tamso"), QStringLiteral("--watchdogs") }, false },
        { "a value attached starts the application", { QStringLiteral("tamso"), QStringLiteral("--watchdog=1") },
            false },
        { "a single dash starts the application", { QStringLiteral("tamso"), QStringLiteral("-watchdog") }, false },
        { "other case starts the application", { QStringLiteral("tamso"), QStringLiteral("--Watchdog") }, false },
        { "padding starts the application", { QStringLiteral("tamso"), QStringLiteral(" --watchdog") }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessEntry::hasWatchdogArgument(c.arguments), c.watchdog);
        std::vector<QByteArray> storage;
        for (const QString &argument : c.arguments)
            storage.push_back(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &argument : storage)
            argv.push_back(argument.data());
        EXPECT_EQ(ProcessEntry::hasWatchdogArgument(static_cast<int>(argv.size()), argv.data()), c.watchdog);
    }
}

TEST_F(ProcessEntryTest, EachPassEndsTheGuardUnlessTheFileNamesAFutureEnd)
{
    struct Case
    {
        const char *name;
        std::optional<QByteArray> bytes;
        bool keepsWatching;
    };
    const QDateTime now = clock().now();
    const Case cases[] = {
        { "a missing file ends it", std::nullopt, false },
        { "an empty object ends it", QByteArray("{}"), false },
        { "plain text ends it", QByteArray("the session ends at noon"), false },
        { "broken JSON ends it", QByteArray("{\"endsAt\": 8"), false },
        { "a text in place of the number ends it", QByteArray("{\"endsAt\": \"8e8\"}"), false },
        { "a past end ends it", endsAtJson(now.addSecs(-1)), false },
        { "an end equal to now ends it", endsAtJson(now), false },
        { "a future end keeps watching", endsAtJson(now.addMSecs(1)), true },
        { "a future end among other keys keeps watching",
            "{\"v\":2,\"endsAt\":" + QByteArray::number(JsonCoding::encodeDate(now.addSecs(3600)), 'f', 3) + "}",
            true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(HardModeWatchdog::statusPath());
        if (c.bytes)
            writeStatusBytes(*c.bytes);
        m_relaunches = 0;
        WatchdogMode mode(countingActions());
        EXPECT_EQ(mode.pass(), c.keepsWatching);
        EXPECT_EQ(m_relaunches, c.keepsWatching ? 1 : 0) << "the application is reopened only while guarding";
    }
}

TEST_F(ProcessEntryTest, ApplicationThatRunsIsLeftAlone)
{
    HardModeWatchdog::writeStatus(clock().now().addSecs(3600));
    m_appRunning = true;
    WatchdogMode mode(countingActions());
    EXPECT_TRUE(mode.pass());
    EXPECT_EQ(m_relaunches, 0);
}

TEST_F(ProcessEntryTest, GuardPassesAtOnceThenEveryFiveSecondsUntilTheFileGoes)
{
    HardModeWatchdog::writeStatus(clock().now().addSecs(3600));
    WatchdogMode mode(countingActions());
    int finished = 0;
    QObject::connect(&mode, &WatchdogMode::finished, &mode, [&finished] { ++finished; });

    mode.start();
    EXPECT_EQ(m_relaunches, 1) << "the first pass runs without waiting";
    advance(4999ms);
    EXPECT_EQ(m_relaunches, 1);
    advance(1ms);
    EXPECT_EQ(m_relaunches, 2);
    EXPECT_EQ(scheduler().pendingCount(), 1);

    HardModeWatchdog::writeStatus(std::nullopt);
    advance(5s);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(mode.isWatching());
    EXPECT_EQ(scheduler().pendingCount(), 0);
    EXPECT_EQ(m_relaunches, 2);
}

TEST_F(ProcessEntryTest, GuardEndsWhenTheEndIsReached)
{
    HardModeWatchdog::writeStatus(clock().now().addSecs(12));
    m_appRunning = true;
    WatchdogMode mode(countingActions());
    int finished = 0;
    QObject::connect(&mode, &WatchdogMode::finished, &mode, [&finished] { ++finished; });
    mode.start();
    advance(10s);
    EXPECT_EQ(finished, 0);
    advance(5s);
    EXPECT_EQ(finished, 1);
}

TEST_F(ProcessEntryTest, MissingFileEndsTheGuardWithoutStartingATimer)
{
    WatchdogMode mode(countingActions());
    int finished = 0;
    QObject::connect(&mode, &WatchdogMode::finished, &mode, [&finished] { ++finished; });
    mode.start();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(scheduler().pendingCount(), 0);
}

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "TamsoMac/Core/HardModeWatchdog.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TestEnvironment.h"
#include "platform/AtomicFile.h"

class HardModeWatchdogTest : public TamsoTest
{
protected:
    QString statusFile() const { return dataHome() + QStringLiteral("/tamso/hard_session.json"); }

    QByteArray statusBytes() const
    {
        QFile file(statusFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(HardModeWatchdogTest, StatusFileHoldsOnlyTheLastEndAsSecondsSince2001)
{
    const QDateTime first = clock().now().addSecs(3600);
    const QDateTime second = clock().now().addSecs(600).addMSecs(250);
    HardModeWatchdog::writeStatus(first);
    HardModeWatchdog::writeStatus(second);

    EXPECT_EQ(HardModeWatchdog::statusPath(), statusFile());
    const QByteArray bytes = statusBytes();
    EXPECT_FALSE(bytes.contains('\n')) << "compact JSON";
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(object.keys(), QStringList { QStringLiteral("endsAt") });
    EXPECT_DOUBLE_EQ(object.value(QStringLiteral("endsAt")).toDouble(), JsonCoding::encodeDate(second));
    ASSERT_TRUE(HardModeWatchdog::readStatus().has_value());
    EXPECT_EQ(HardModeWatchdog::readStatus()->endsAt, second);
}

TEST_F(HardModeWatchdogTest, NoEndDeletesTheFileAndIsSilentWithoutOne)
{
    HardModeWatchdog::writeStatus(std::nullopt);
    EXPECT_FALSE(QFile::exists(statusFile()));

    HardModeWatchdog::writeStatus(clock().now().addSecs(60));
    ASSERT_TRUE(QFile::exists(statusFile()));
    HardModeWatchdog::writeStatus(std::nullopt);
    EXPECT_FALSE(QFile::exists(statusFile()));
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(HardModeWatchdogTest, FailedWriteKeepsTheOlderFileWhole)
{
    const QDateTime kept = clock().now().addSecs(60);
    HardModeWatchdog::writeStatus(kept);
    AtomicFile::setFailBeforeCommitForTesting(true);
    HardModeWatchdog::writeStatus(clock().now().addSecs(7200));
    AtomicFile::setFailBeforeCommitForTesting(false);

    ASSERT_TRUE(HardModeWatchdog::readStatus().has_value());
    EXPECT_EQ(HardModeWatchdog::readStatus()->endsAt, kept);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(HardModeWatchdogTest, StatusDecodingFollowsTheRecordRules)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool decodes;
    };
    const Case cases[] = {
        { "a number decodes", R"({"endsAt": 795139200.5})", true },
        { "a whole number decodes", R"({"endsAt": 795139200})", true },
        { "other keys are ignored", R"({"endsAt": 1, "pid": 7})", true },
        { "an empty object does not", "{}", false },
        { "a text in place of the number does not", R"({"endsAt": "795139200"})", false },
        { "null does not", R"({"endsAt": null})", false },
        { "broken JSON does not", R"({"endsAt": 7)", false },
        { "plain text does not", "tomorrow", false },
        { "an array does not", "[795139200]", false },
        { "no bytes do not", "", false },
        // Beyond ten thousand years either way a date is as unreadable as any other bad value.
        { "ten thousand years ahead still decodes", R"({"endsAt": 315569520000})", true },
        { "ten thousand years back still decodes", R"({"endsAt": -315569520000})", true },
        { "a little further ahead does not", R"({"endsAt": 315600000000})", false },
        { "a little further back does not", R"({"endsAt": -315600000000})", false },
        { "an end beyond any calendar does not", R"({"endsAt": 1e300})", false },
        { "a start before any calendar does not", R"({"endsAt": -1e300})", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HardModeWatchdog::Status::decode(c.bytes).has_value(), c.decodes);
    }
}

TEST_F(HardModeWatchdogTest, AgentRunsOurOwnExecutableInWatchdogMode)
{
    platform().agents.setExecutablePath(QStringLiteral("/opt/my apps/50%/tamso"));
    HardModeWatchdog::installAgent();
    HardModeWatchdog::installAgent();

    ASSERT_TRUE(platform().agents.isInstalled(QStringLiteral("com.tamso.mac.watchdog")));
    const Agents::Definition agent = platform().agents.installed().value(QStringLiteral("com.tamso.mac.watchdog"));
    EXPECT_EQ(agent.programArguments,
        (QStringList { QStringLiteral("/opt/my apps/50%/tamso"), QStringLiteral("--watchdog") }));
    EXPECT_TRUE(agent.restartAfterFailure);
    EXPECT_EQ(platform().agents.installCalls().size(), 2);

    HardModeWatchdog::removeAgent();
    EXPECT_FALSE(platform().agents.isInstalled(QStringLiteral("com.tamso.mac.watchdog")));
    EXPECT_EQ(platform().agents.removeCalls(), QStringList { QStringLiteral("com.tamso.mac.watchdog") });
}

TEST_F(HardModeWatchdogTest, NothingIsInstalledWithoutAnExecutablePath)
{
    platform().agents.setExecutablePath({});
    HardModeWatchdog::installAgent();
    EXPECT_TRUE(platform().agents.installCalls().isEmpty());
}

TEST_F(HardModeWatchdogTest, RunningCheckAndRelaunchGoThroughTheAgents)
{
    platform().agents.setMainApplicationRunning(false);
    EXPECT_FALSE(HardModeWatchdog::isMainAppRunning());
    platform().agents.setMainApplicationRunning(true);
    EXPECT_TRUE(HardModeWatchdog::isMainAppRunning());
    HardModeWatchdog::relaunchApp();
    EXPECT_EQ(platform().agents.relaunchCount(), 1);
}

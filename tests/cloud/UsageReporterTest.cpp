#include <QJsonDocument>
#include <QTimeZone>

#include "AccountTestFixture.h"
#include "TamsoMac/Core/MacUsageReporter.h"
#include "TamsoMac/Core/SocialSecondsReporter.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Answer = TestBackend::Answer;

const QString kUid = u"u1"_s;
const QString kFunction = u"reportMacUsageFromMac"_s;

QDateTime local(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

QString keyAt(const QDateTime &moment)
{
    return MacUsageReporter::slotKey(moment.toSecsSinceEpoch());
}

} // namespace

// The social seconds of a linked Mac go to the phone account in quarter-hour slots.
class UsageReporterTest : public AccountTest
{
protected:
    MacUsageReporter &reporter() { return *MacUsageReporter::shared(); }

    // The slots of the last report, as sent.
    QJsonObject lastReport() const
    {
        const QList<TestBackend::LoggedRequest> reports = backend.requests(kFunction);
        if (reports.isEmpty())
            return {};
        return reports.constLast().json().value(u"data"_s).toObject().value(u"buckets"_s).toObject();
    }

    QJsonObject stored() const
    {
        return QJsonDocument::fromJson(UserDefaults::standard()->data(MacUsageReporter::storageKey).value_or(""))
            .object();
    }

    // Credits seconds at a moment of the wall clock, as the tracker would then.
    void addAt(const QDateTime &moment, double seconds)
    {
        clock().setNow(moment);
        SocialSecondsReporter::current().add(seconds);
    }
};

TEST_F(UsageReporterTest, SecondsGoIntoQuarterHourSlotsOnlyWhileLinked)
{
    // Unlinked, or nothing to credit: nothing is kept or written.
    addAt(local(10, 12, 0), 60);
    link(kUid);
    addAt(local(10, 12, 1), 0);
    addAt(local(10, 12, 1), -5);
    EXPECT_TRUE(reporter().buckets().isEmpty());
    EXPECT_FALSE(UserDefaults::standard()->contains(MacUsageReporter::storageKey));

    addAt(local(10, 12, 2), 600);
    addAt(local(10, 12, 14, 59), 600);
    addAt(local(10, 12, 15), 0.5);
    const QMap<QString, double> expected {{keyAt(local(10, 12, 0)), 900}, {keyAt(local(10, 12, 15)), 0.5}};
    EXPECT_EQ(reporter().buckets(), expected) << "a slot never holds more than its 900 seconds";
    EXPECT_EQ(keyAt(local(10, 12, 7)), QString::number(local(10, 12, 0).toSecsSinceEpoch()));
    EXPECT_EQ(stored(), QJsonObject({{keyAt(local(10, 12, 0)), 900}, {keyAt(local(10, 12, 15)), 0.5}}));

    // After midnight only the new day's slots count for today; the slot begun at 23:45 is yesterday's.
    addAt(local(10, 23, 50), 120);
    addAt(local(11, 0, 1), 30);
    EXPECT_DOUBLE_EQ(reporter().todaySocialSeconds(), 30);
}

TEST_F(UsageReporterTest, AReportSendsTheWholeSecondsOfTheOldest120Slots)
{
    // Kept from earlier: a slot from 36 days ago, then 130 slots back to back up to now.
    const QDateTime now = Clock::current().now();
    const QDateTime oldest = now.addSecs(-129 * 900);
    QJsonObject kept {{keyAt(now.addDays(-36)), 300}};
    for (int i = 0; i < 130; ++i)
        kept.insert(keyAt(oldest.addSecs(i * 900)), i == 0 ? 899.7 : (i == 1 ? 0.9 : 60));
    UserDefaults::standard()->set(MacUsageReporter::storageKey, QJsonDocument(kept).toJson());
    link(kUid);

    // The first report goes 20 seconds after the reporter was made.
    reporter();
    pass(MacUsageReporter::kFirstFlushDelay - 1s);
    EXPECT_EQ(backend.requestCount(kFunction), 0);
    pass(1s);
    ASSERT_EQ(backend.requestCount(kFunction), 1);
    const QJsonObject sent = lastReport();
    ASSERT_EQ(sent.size(), 120);
    EXPECT_EQ(sent.value(keyAt(oldest)), 899) << "whole seconds, cut";
    EXPECT_FALSE(sent.contains(keyAt(oldest.addSecs(900)))) << "less than a second is not sent";
    EXPECT_TRUE(sent.contains(keyAt(oldest.addSecs(120 * 900)))) << "the 121st slot, counting the one not sent";
    EXPECT_FALSE(sent.contains(keyAt(oldest.addSecs(121 * 900))));
    EXPECT_FALSE(sent.contains(keyAt(now.addDays(-36))));
    EXPECT_FALSE(reporter().buckets().contains(keyAt(now.addDays(-36)))) << "pruned after 35 days";
    EXPECT_TRUE(reporter().buckets().contains(keyAt(oldest.addSecs(900)))) << "kept, and counted for its day";
    EXPECT_EQ(backend.usageSlots(kUid).size(), 120);
}

TEST_F(UsageReporterTest, AStoredValueNoWholeNumberCanHoldIsRefusedLikeAnyBadValue)
{
    const QDateTime now = Clock::current().now();
    for (const double value : {1e308, -1e308, 9.3e18}) {
        SCOPED_TRACE(value);
        const QJsonObject kept {{keyAt(now.addSecs(-900)), value}, {keyAt(now), 60}};
        UserDefaults::standard()->set(MacUsageReporter::storageKey, QJsonDocument(kept).toJson());
        SharedInstances::install(std::make_unique<MacUsageReporter>());
        EXPECT_TRUE(reporter().buckets().isEmpty());
    }
    link(kUid);
    pass(MacUsageReporter::kFirstFlushDelay);
    EXPECT_EQ(backend.requestCount(kFunction), 0);
}

TEST_F(UsageReporterTest, AStoredSlotNoQuarterHourCanHoldIsDroppedAndTheOthersKept)
{
    clock().setNow(local(10, 12, 40));
    const QString over = keyAt(local(10, 12, 0));
    const QString below = keyAt(local(10, 12, 15));
    const QString sound = keyAt(local(10, 12, 30));
    UserDefaults::standard()->set(MacUsageReporter::storageKey,
                                  QJsonDocument(QJsonObject {{over, 1e15}, {below, -5}, {sound, 60}}).toJson());
    link(kUid);
    EXPECT_EQ(reporter().buckets(), (QMap<QString, double> {{sound, 60}}));
    EXPECT_EQ(reporter().todaySocialSeconds(), 60.0);
    EXPECT_TRUE(
        logged(u"TamsoMac: Dropped stored TamsoMac_UsageBuckets slot %1 of 1e+15 s, outside 0 to 900 s"_s.arg(over)));
    EXPECT_TRUE(
        logged(u"TamsoMac: Dropped stored TamsoMac_UsageBuckets slot %1 of -5 s, outside 0 to 900 s"_s.arg(below)));

    pass(MacUsageReporter::kFirstFlushDelay);
    EXPECT_EQ(lastReport(), QJsonObject({{sound, 60}}));
}

TEST_F(UsageReporterTest, OnlyAnAcceptedReportAfterMidnightRemovesTheDaysThatEnded)
{
    clock().setNow(local(10, 23, 40));
    link(kUid);
    // Reports at 23:40:20, then every 300 seconds from 23:45:00.
    reporter();
    pass(6min);
    SocialSecondsReporter::current().add(60);
    pass(4min);
    pass(5min);
    ASSERT_EQ(backend.requestCount(kFunction), 2);
    EXPECT_EQ(reporter().buckets().keys(), QStringList {keyAt(local(10, 23, 45))}) << "its day had not ended";

    backend.scriptOnce(kFunction, Answer::json(500, {}));
    pass(5min);
    ASSERT_EQ(Clock::current().now(), local(11, 0, 0));
    EXPECT_EQ(reporter().buckets().keys(), QStringList {keyAt(local(10, 23, 45))}) << "a refused report keeps it";
    const QJsonObject refusedReport = lastReport();
    SocialSecondsReporter::current().add(30);

    pass(5min);
    const QJsonObject accepted = lastReport();
    for (auto it = refusedReport.begin(); it != refusedReport.end(); ++it)
        EXPECT_EQ(accepted.value(it.key()), it.value()) << "the refused slots are sent again";
    EXPECT_EQ(accepted.value(keyAt(local(11, 0, 0))), 30);
    EXPECT_EQ(reporter().buckets().keys(), QStringList {keyAt(local(11, 0, 0))});
    EXPECT_EQ(stored().keys(), QStringList {keyAt(local(11, 0, 0))});
    EXPECT_EQ(backend.usageSlots(kUid).value(keyAt(local(10, 23, 45))), 60);
}

TEST_F(UsageReporterTest, SlotsBelongToTheAccountThatEarnedThem)
{
    link(kUid);
    addAt(local(10, 12, 0), 120);
    ASSERT_FALSE(reporter().buckets().isEmpty());

    account().unlink();
    ASSERT_TRUE(waitFor([&] { return !account().linkedUid(); }));
    EXPECT_TRUE(reporter().buckets().isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    addAt(local(10, 12, 5), 120);
    pass(MacUsageReporter::kFlushInterval);
    EXPECT_EQ(backend.requestCount(kFunction), 0);

    // Slots left over while nobody is linked (from an earlier run) are emptied by the next report.
    UserDefaults::standard()->set(MacUsageReporter::storageKey, QByteArray(R"({"1773140400": 60})"));
    SharedInstances::install(std::make_unique<MacUsageReporter>());
    ASSERT_EQ(reporter().buckets().size(), 1);
    pass(MacUsageReporter::kFirstFlushDelay);
    EXPECT_TRUE(reporter().buckets().isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(backend.requestCount(kFunction), 0);
}

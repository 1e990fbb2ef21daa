#include <QJsonDocument>
#include <QSignalSpy>

#include "ScopedTimeZone.h"
#include "TestEnvironment.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TamsoMac/Models/AuraLevel.h"

namespace {

QDateTime local(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

const QString kStreakKey = QStringLiteral("TamsoMac_DayStreakData");
const QString kClaimedKey = QStringLiteral("TamsoMac_ClaimedDates");

} // namespace

// Day arithmetic runs in a zone with daylight-saving changes (2026: 29 March and 25 October), so a
// 23- or 25-hour day is part of every case rather than an accident of the machine's zone.
class DayStreakTest : public TamsoTest
{
protected:
    // A fresh process: every shared instance is dropped, the defaults are read again from the file.
    MacDayStreakManager *restart()
    {
        resetSharedInstancesForTesting();
        return MacDayStreakManager::shared();
    }

private:
    ScopedTimeZone m_zone {"Europe/Berlin"};
};

TEST_F(DayStreakTest, ClaimSequences)
{
    struct Step
    {
        QDateTime claim;
        bool recorded;
        qint64 streak;
        qint64 highest;
        qint64 total;
        bool frozen;
        QDate lastDay;
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"first claim ever starts the streak at one",
         {{local(2026, 3, 10, 9), true, 1, 1, 1, false, {2026, 3, 10}}}},
        {"next calendar day adds one even when under 24 hours apart",
         {{local(2026, 3, 10, 23, 30), true, 1, 1, 1, false, {2026, 3, 10}},
          {local(2026, 3, 11, 0, 10), true, 2, 2, 2, false, {2026, 3, 11}}}},
        {"second claim on the same day is refused and changes nothing",
         {{local(2026, 3, 10, 9), true, 1, 1, 1, false, {2026, 3, 10}},
          {local(2026, 3, 10, 23, 59), false, 1, 1, 1, false, {2026, 3, 10}}}},
        {"consecutive days across the spring change each add one",
         {{local(2026, 3, 28, 23), true, 1, 1, 1, false, {2026, 3, 28}},
          {local(2026, 3, 29, 23), true, 2, 2, 2, false, {2026, 3, 29}},
          {local(2026, 3, 30, 0, 30), true, 3, 3, 3, false, {2026, 3, 30}}}},
        {"consecutive days across the autumn change each add one",
         {{local(2026, 10, 24, 0, 5), true, 1, 1, 1, false, {2026, 10, 24}},
          {local(2026, 10, 25, 0, 5), true, 2, 2, 2, false, {2026, 10, 25}},
          {local(2026, 10, 26, 23, 55), true, 3, 3, 3, false, {2026, 10, 26}}}},
        {"a gap freezes the streak and keeps it, then the next day adds one",
         {{local(2026, 3, 10, 9), true, 1, 1, 1, false, {2026, 3, 10}},
          {local(2026, 3, 11, 9), true, 2, 2, 2, false, {2026, 3, 11}},
          {local(2026, 3, 14, 9), true, 2, 2, 3, true, {2026, 3, 14}},
          {local(2026, 3, 15, 9), true, 3, 3, 4, true, {2026, 3, 15}}}},
        {"a back-dated claim counts but never moves the last claimed day back",
         {{local(2026, 3, 10, 9), true, 1, 1, 1, false, {2026, 3, 10}},
          {local(2026, 3, 11, 9), true, 2, 2, 2, false, {2026, 3, 11}},
          {local(2026, 3, 5, 9), true, 2, 2, 3, true, {2026, 3, 11}},
          {local(2026, 3, 12, 9), true, 3, 3, 4, true, {2026, 3, 12}}}},
        {"a back-dated claim of a claimed day is refused",
         {{local(2026, 3, 10, 9), true, 1, 1, 1, false, {2026, 3, 10}},
          {local(2026, 3, 11, 9), true, 2, 2, 2, false, {2026, 3, 11}},
          {local(2026, 3, 10, 20), false, 2, 2, 2, false, {2026, 3, 11}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard()->remove(kStreakKey);
        UserDefaults::standard()->remove(kClaimedKey);
        MacDayStreakManager *manager = restart();
        QList<QDateTime> expectedDays;
        int index = 0;
        for (const Step &step : c.steps) {
            SCOPED_TRACE(index++);
            clock().setNow(step.claim);
            QSignalSpy defaultsWrites(UserDefaults::standard(), &UserDefaults::changed);
            EXPECT_EQ(manager->recordClaim(step.claim), step.recorded);
            if (step.recorded)
                expectedDays.append(step.claim.date().startOfDay());
            else
                EXPECT_EQ(defaultsWrites.count(), 0);
            const DayStreak &streak = manager->dayStreak();
            EXPECT_EQ(streak.currentStreak, step.streak);
            EXPECT_EQ(streak.highestStreak, step.highest);
            EXPECT_EQ(streak.totalDaysClaimed, step.total);
            EXPECT_EQ(streak.streakWasFrozen, step.frozen);
            ASSERT_TRUE(streak.lastClaimDate.has_value());
            EXPECT_EQ(*streak.lastClaimDate, step.lastDay.startOfDay());
            EXPECT_EQ(manager->claimedDates(), expectedDays);
            EXPECT_TRUE(manager->hasClaimed(step.claim.date().startOfDay().addSecs(60)));
        }

        // What was recorded survives a restart as it stood.
        const DayStreak before = manager->dayStreak();
        MacDayStreakManager *reloaded = restart();
        EXPECT_EQ(reloaded->dayStreak(), before);
        EXPECT_EQ(reloaded->claimedDates(), expectedDays);
    }
}

TEST_F(DayStreakTest, ClaimedDaysOlderThanAYearArePrunedAtTheNextClaim)
{
    const QDateTime now = local(2026, 6, 15, 10);
    clock().setNow(now);
    const auto secondsOf = [](const QDateTime &moment) {
        return QVariant(static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0);
    };
    const QDateTime tooOld = local(2025, 6, 15, 0);  // a year and ten hours ago
    const QDateTime justInside = local(2025, 6, 16, 0);
    const QDateTime recent = local(2026, 6, 1, 0);
    UserDefaults::standard()->set(kClaimedKey, QVariantList {secondsOf(local(2024, 1, 1, 0)), secondsOf(tooOld),
                                                             secondsOf(justInside), secondsOf(recent)});

    MacDayStreakManager *manager = MacDayStreakManager::shared();
    EXPECT_EQ(manager->claimedDates().size(), 4) << "loading alone prunes nothing";
    EXPECT_TRUE(manager->hasClaimed(tooOld));

    ASSERT_TRUE(manager->recordClaim(now));
    const QList<QDateTime> kept = {justInside, recent, now.date().startOfDay()};
    EXPECT_EQ(manager->claimedDates(), kept);
    EXPECT_FALSE(manager->hasClaimed(tooOld));
    EXPECT_EQ(UserDefaults::standard()->array(kClaimedKey),
              (QVariantList {secondsOf(justInside), secondsOf(recent), secondsOf(now.date().startOfDay())}));
}

TEST_F(DayStreakTest, StoredRecordDecodesByItsKeyRules)
{
    struct Case
    {
        const char *name;
        const char *json;
        bool decodes;
    };
    const Case cases[] = {
        {"every key present",
         R"({"currentStreak":4,"lastClaimDate":794880000,"totalDaysClaimed":9,"highestStreak":6,"auraLevel":2,
             "nextAuraProgress":0.5,"milestoneBonusesReceived":[7,3],"streakWasFrozen":true})",
         true},
        {"optional keys missing give no date and not frozen",
         R"({"currentStreak":4,"totalDaysClaimed":9,"highestStreak":6,"auraLevel":2,"nextAuraProgress":0.5,
             "milestoneBonusesReceived":[]})",
         true},
        {"without auraLevel the record is unreadable",
         R"({"currentStreak":4,"totalDaysClaimed":9,"highestStreak":6,"nextAuraProgress":0.5,
             "milestoneBonusesReceived":[]})",
         false},
        {"a streak written as text is unreadable",
         R"({"currentStreak":"4","totalDaysClaimed":9,"highestStreak":6,"auraLevel":2,"nextAuraProgress":0.5,
             "milestoneBonusesReceived":[]})",
         false},
        {"a fractional milestone is unreadable",
         R"({"currentStreak":4,"totalDaysClaimed":9,"highestStreak":6,"auraLevel":2,"nextAuraProgress":0.5,
             "milestoneBonusesReceived":[1.5]})",
         false},
        {"a frozen flag of the wrong type is unreadable",
         R"({"currentStreak":4,"totalDaysClaimed":9,"highestStreak":6,"auraLevel":2,"nextAuraProgress":0.5,
             "milestoneBonusesReceived":[],"streakWasFrozen":1})",
         false},
        {"not JSON at all", "{currentStreak", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard()->set(kStreakKey, QByteArray(c.json));
        const DayStreak &loaded = restart()->dayStreak();
        if (!c.decodes) {
            EXPECT_EQ(loaded, DayStreak {});
            continue;
        }
        EXPECT_EQ(loaded.currentStreak, 4);
        EXPECT_EQ(loaded.totalDaysClaimed, 9);
        EXPECT_EQ(loaded.highestStreak, 6);
        EXPECT_EQ(loaded.auraLevel, 2);
        EXPECT_EQ(loaded.nextAuraProgress, 0.5);
    }

    UserDefaults::standard()->set(kStreakKey, QByteArray(cases[0].json));
    const DayStreak full = restart()->dayStreak();
    EXPECT_EQ(full.lastClaimDate, JsonCoding::decodeDate(794880000));
    EXPECT_EQ(full.milestoneBonusesReceived, (QSet<qint64> {3, 7}));
    EXPECT_TRUE(full.streakWasFrozen);
    UserDefaults::standard()->set(kStreakKey, QByteArray(cases[1].json));
    const DayStreak sparse = restart()->dayStreak();
    EXPECT_FALSE(sparse.lastClaimDate.has_value());
    EXPECT_FALSE(sparse.streakWasFrozen);

    // The written form: seconds since 2001 for the date, which is left out while there is none; the
    // fields nothing here changes are carried through a claim unchanged.
    clock().setNow(local(2026, 3, 10, 9));
    ASSERT_TRUE(MacDayStreakManager::shared()->recordClaim(clock().now()));
    const QJsonObject written = QJsonDocument::fromJson(*UserDefaults::standard()->data(kStreakKey)).object();
    EXPECT_EQ(written.value(QStringLiteral("lastClaimDate")).toDouble(),
              JsonCoding::encodeDate(local(2026, 3, 10, 0)));
    EXPECT_EQ(written.value(QStringLiteral("auraLevel")).toInteger(), 2);
    EXPECT_EQ(written.value(QStringLiteral("nextAuraProgress")).toDouble(), 0.5);
    EXPECT_FALSE(DayStreak {}.toJson().contains(QStringLiteral("lastClaimDate")));
    EXPECT_EQ(DayStreak::decode(DayStreak {}.encode()), DayStreak {});
}

TEST_F(DayStreakTest, ClaimedDaysWithAStrayElementStartEmpty)
{
    struct Case
    {
        const char *name;
        QVariant stored;
        qsizetype count;
    };
    const Case cases[] = {
        {"whole and fractional numbers are read", QVariantList {7.0e8, qint64 {800000000}, 8.5e8}, 3},
        {"one text element discards the list", QVariantList {7.0e8, QStringLiteral("8e8")}, 0},
        {"a number no date can be discards the list", QVariantList {7.0e8, 1.0e300}, 0},
        {"a single number is no list", QVariant(7.0e8), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard()->set(kClaimedKey, c.stored);
        EXPECT_EQ(restart()->claimedDates().size(), c.count);
    }
    UserDefaults::standard()->set(kClaimedKey, cases[0].stored);
    EXPECT_EQ(restart()->claimedDates().value(1), QDateTime::fromSecsSinceEpoch(800000000, Qt::UTC));
}

TEST_F(DayStreakTest, LevelsAndBonusesAlongTheLadder)
{
    struct Case
    {
        const char *name;
        qint64 streak;
        const char *current;
        const char *next;
        qint64 bonus;
    };
    const Case cases[] = {
        {"no claim yet: no level, Dust next", 0, nullptr, "Dust", 0},
        {"a negative streak: no level, Dust next", -3, nullptr, "Dust", 0},
        {"day one reaches Dust", 1, "Dust", "Ochre", 200},
        {"day two stays in Dust", 2, "Dust", "Ochre", 200},
        {"day three reaches Ochre", 3, "Ochre", "Sienna", 300},
        {"the day before a year is Olive", 364, "Olive", "Gilt", 1430},
        {"a year reaches Gilt", 365, "Gilt", "Linen", 1500},
        {"a thousand days reach Lumen, the top", 1000, "Lumen", nullptr, 1500},
        {"beyond the ladder stays Lumen", 5000, "Lumen", nullptr, 1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto current = AuraLevel::getCurrentLevel(c.streak);
        const auto next = AuraLevel::getNextLevel(c.streak);
        EXPECT_EQ(current ? current->name() : QString(), QString::fromLatin1(c.current));
        EXPECT_EQ(next ? next->name() : QString(), QString::fromLatin1(c.next));
        EXPECT_EQ(current ? AuraLevel::getDailyBonusForAura(current->dayRequirement()) : 0, c.bonus);
    }

    ASSERT_EQ(AuraLevel::allLevels().size(), 15);
    for (qsizetype i = 1; i < AuraLevel::allLevels().size(); ++i)
        EXPECT_LT(AuraLevel::allLevels()[i - 1].dayRequirement(), AuraLevel::allLevels()[i].dayRequirement());
    EXPECT_EQ(AuraLevel::getDailyBonusForAura(2), 0);
    EXPECT_EQ(AuraLevel::getDailyBonusForAura(500), 1500);
    EXPECT_EQ(AuraLevel::getDailyBonusForAura(0), 0);
}

TEST_F(DayStreakTest, BackgroundColoursOfTheEndsOfTheLadderAndTheFallback)
{
    struct Case
    {
        const char *name;
        std::optional<AuraLevel> level;
        double expected[3][3];
    };
    const Case cases[] = {
        {"Dust: glow, lighter, darker",
         AuraLevel::getCurrentLevel(1),
         {{0.72, 0.63, 0.53}, {0.7932, 0.6978, 0.5918}, {0.6336, 0.5544, 0.4664}}},
        {"Lumen: the lighter shade stops at one",
         AuraLevel::getCurrentLevel(1000),
         {{0.94, 0.91, 0.86}, {1.0, 0.9946, 0.9416}, {0.8272, 0.8008, 0.7568}}},
        {"no level: the default trio",
         std::nullopt,
         {{0.765, 0.89, 0.831}, {0.62, 0.812, 0.729}, {0.361, 0.604, 0.51}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QColor> colors = AuraLevel::blobColorsForBackground(c.level);
        ASSERT_EQ(colors.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(colors[i].redF(), c.expected[i][0], 1e-4);
            EXPECT_NEAR(colors[i].greenF(), c.expected[i][1], 1e-4);
            EXPECT_NEAR(colors[i].blueF(), c.expected[i][2], 1e-4);
            EXPECT_EQ(colors[i].alpha(), 255);
        }
    }
}

TEST_F(DayStreakTest, MirroredStreakWinsAsSoonAsItsDocumentIsPresent)
{
    DayStreak stored;
    stored.currentStreak = 9;
    UserDefaults::standard()->set(kStreakKey, stored.encode());
    MacDayStreakManager *manager = MacDayStreakManager::shared();
    MacAccountManager *account = MacAccountManager::shared();
    QSignalSpy announced(manager, &MacDayStreakManager::currentStreakChanged);
    EXPECT_EQ(manager->currentStreak(), 9);

    account->setLinkedUidForTesting(QStringLiteral("uid-1"));
    EXPECT_EQ(manager->currentStreak(), 9) << "linked, but no document yet";

    MacAccountManager::MirroredAccount mirror;
    mirror.streak = 4;
    account->setMirrorForTesting(mirror);
    EXPECT_EQ(manager->currentStreak(), 4);

    account->setMirrorForTesting(std::nullopt);
    account->setLinkedUidForTesting(std::nullopt);
    EXPECT_EQ(manager->currentStreak(), 9) << "the local record rests untouched while linked";
    EXPECT_EQ(announced.count(), 4);
}

#include <QJsonDocument>
#include <QTimeZone>

#include <cmath>

#include "TestEnvironment.h"
#include "platform/Log.h"
#include "platform/SharedInstances.h"
#include "TamsoMac/Helpers/DayKey.h"
#include "TamsoMac/Helpers/JsonCoding.h"

class CoreHelpersTest : public TamsoTest
{
};

TEST_F(CoreHelpersTest, DayKeysAreLocalGregorianWithAsciiDigits)
{
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    clock().setNow(QDateTime(QDate(2026, 1, 1), QTime(0, 30), QTimeZone::systemTimeZone()));
    EXPECT_EQ(DayKey::today(), QStringLiteral("2026-01-01"));
    EXPECT_EQ(DayKey::daysAgo(1), QStringLiteral("2025-12-31"));
    EXPECT_EQ(DayKey::daysAgo(366), QStringLiteral("2024-12-31"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    EXPECT_EQ(DayKey::parse(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
    EXPECT_FALSE(DayKey::parse(QStringLiteral("2023-02-29")).has_value());
    EXPECT_FALSE(DayKey::parse(QStringLiteral("2024-2-29")).has_value());
    EXPECT_FALSE(DayKey::parse(QString::fromUtf8("٢٠٢٤-01-01")).has_value());
}

TEST_F(CoreHelpersTest, DatesAreSecondsSince2001)
{
    const QDateTime epoch2001(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(JsonCoding::encodeDate(epoch2001), 0.0);
    EXPECT_EQ(JsonCoding::encodeDate(epoch2001.addMSecs(1500)), 1.5);
    EXPECT_EQ(JsonCoding::decodeDate(-1.0), epoch2001.addSecs(-1));
    EXPECT_EQ(JsonCoding::decodeDate(JsonCoding::encodeDate(epoch2001.addDays(9000).addMSecs(250))),
              epoch2001.addDays(9000).addMSecs(250));
    // No date lies beyond ten thousand years; such a number is unreadable like any other bad value.
    EXPECT_EQ(JsonCoding::decodeDate(JsonCoding::kMaxDateSeconds).date().year(), 12001);
    for (const double beyond : {1e300, -1e300, JsonCoding::kMaxDateSeconds * 1.001, std::nan("")})
        EXPECT_FALSE(JsonCoding::decodeDate(beyond).isValid()) << beyond;
}

TEST_F(CoreHelpersTest, UuidsAreWrittenUpperCaseAndReadInEitherCase)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    EXPECT_EQ(JsonCoding::encodeUuid(id), QStringLiteral("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
    EXPECT_EQ(JsonCoding::decodeUuid(QStringLiteral("6BA7B810-9DAD-11D1-80B4-00C04FD430C8")), id);
    EXPECT_EQ(JsonCoding::decodeUuid(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8")), id);
    EXPECT_FALSE(JsonCoding::decodeUuid(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}")).has_value());
    EXPECT_FALSE(JsonCoding::decodeUuid(QStringLiteral("not-a-uuid")).has_value());
}

TEST_F(CoreHelpersTest, ReaderAppliesRequiredAndOptionalRules)
{
    struct Case
    {
        const char *name;
        const char *json;
        bool ok;
    };
    const Case cases[] = {
        {"all present", R"({"n": 3, "s": "x", "o": 2})", true},
        {"optional missing", R"({"n": 3, "s": "x"})", true},
        {"optional null", R"({"n": 3, "s": "x", "o": null})", true},
        {"optional of wrong type", R"({"n": 3, "s": "x", "o": "2"})", false},
        {"required missing", R"({"s": "x"})", false},
        {"required null", R"({"n": null, "s": "x"})", false},
        {"integer from whole double", R"({"n": 3.0, "s": "x"})", true},
        {"integer from fraction", R"({"n": 3.5, "s": "x"})", false},
        {"integer out of range", R"({"n": 1e30, "s": "x"})", false},
        {"text from number", R"({"n": 3, "s": 1})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JsonReader reader(QJsonDocument::fromJson(c.json).object());
        reader.required<qint64>(QStringLiteral("n"));
        reader.required<QString>(QStringLiteral("s"));
        reader.optional<int>(QStringLiteral("o"));
        EXPECT_EQ(reader.ok(), c.ok);
    }
}

TEST_F(CoreHelpersTest, LogLinesStayOneLine)
{
    EXPECT_EQ(Log::sanitized(QStringLiteral("a\nb\r\tc\x01")), QStringLiteral("a\\nb\\r\\tc\\u0001"));
    EXPECT_EQ(Log::sanitized(QString::fromUtf8("привет — ok")), QString::fromUtf8("привет — ok"));
    Log::system(QStringLiteral("TamsoMac: x\ny"));
    EXPECT_TRUE(logged(QStringLiteral("TamsoMac: x\\ny")));
}

namespace {
struct Counted
{
    Counted() { ++alive; }
    ~Counted() { --alive; }
    static inline int alive = 0;
};
struct DependsOnCounted
{
    DependsOnCounted() { SharedInstances::get<Counted>(); }
    // Runs after Counted is gone only if the registry deletes in the wrong order.
    ~DependsOnCounted() { EXPECT_EQ(Counted::alive, 1); }
};
} // namespace

TEST_F(CoreHelpersTest, SharedInstancesAreCreatedOnceAndResetNewestFirst)
{
    auto *first = SharedInstances::get<DependsOnCounted>();
    EXPECT_EQ(first, SharedInstances::get<DependsOnCounted>());
    EXPECT_EQ(Counted::alive, 1);
    resetSharedInstancesForTesting();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_FALSE(SharedInstances::exists<DependsOnCounted>());
}

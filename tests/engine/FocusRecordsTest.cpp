#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

#include "TestEnvironment.h"
#include "platform/UserDefaults.h"
#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TamsoMac/Models/CategoryStore.h"
#include "TamsoMac/Models/FocusMode.h"
#include "TamsoMac/Models/HardCompleteSummary.h"
#include "TamsoMac/Models/HardSurrenderSummary.h"
#include "TamsoMac/Models/HardBlockSession.h"
#include "TamsoMac/Models/SoftBlockConfig.h"
#include "TamsoMac/Models/SoftSessionSummary.h"
#include "TamsoMac/Models/WebsiteCategory.h"

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QSet<QString> set(std::initializer_list<const char *> items)
{
    QSet<QString> out;
    for (const char *item : items)
        out.insert(QString::fromUtf8(item));
    return out;
}

} // namespace

class FocusRecordsTest : public TamsoTest
{
protected:
    void storeCustomLists(const QByteArray &json)
    {
        UserDefaults::standard()->set(CategoryStore::shared()->key, json);
    }
};

TEST_F(FocusRecordsTest, FocusModeReadsOnlyItsThreeStoredNames)
{
    for (const FocusMode mode : allFocusModes())
        EXPECT_EQ(focusModeFromRawValue(rawValue(mode)), mode);
    EXPECT_EQ(rawValue(FocusMode::awareness), QStringLiteral("Awareness"));
    EXPECT_EQ(focusModeFromRawValue(QStringLiteral("Hard")), FocusMode::hard);
    EXPECT_FALSE(focusModeFromRawValue(QStringLiteral("soft")).has_value());
    EXPECT_FALSE(focusModeFromRawValue(QString()).has_value());
    EXPECT_EQ(label(FocusMode::soft), QStringLiteral("soft"));
}

TEST_F(FocusRecordsTest, NextOpenCostDoublesUpToThirtyAndSaturates)
{
    struct Case
    {
        const char *name;
        qint64 costPerOpen;
        qint64 openCount;
        qint64 expected;
    };
    const Case cases[] = {
        {"no unlock yet costs the base", 200, 0, 200},
        {"second unlock costs double", 200, 1, 400},
        {"third unlock costs four times", 200, 2, 800},
        {"thirtieth doubling", 200, 30, 200 * (qint64(1) << 30)},
        {"doubling stops after thirty", 200, 31, 200 * (qint64(1) << 30)},
        {"a huge count stays at thirty doublings", 200, kMax, 200 * (qint64(1) << 30)},
        {"negative count makes it free", 200, -1, 0},
        {"free base stays free", 0, 12, 0},
        {"huge base saturates instead of wrapping", qint64(1) << 40, 31, kMax},
        {"huge negative base saturates at the bottom", -(qint64(1) << 40), 31, kMin},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SoftBlockConfig config;
        config.costPerOpen = c.costPerOpen;
        config.openCount = c.openCount;
        EXPECT_EQ(config.nextOpenCost(), c.expected);
    }
}

TEST_F(FocusRecordsTest, BuiltInCategoryListsHaveTheirSizesAndOverlaps)
{
    struct Case
    {
        WebsiteCategory category;
        const char *name;
        qsizetype count;
    };
    const Case cases[] = {
        {WebsiteCategory::social, "Social", 52},   {WebsiteCategory::video, "Video", 10},
        {WebsiteCategory::news, "News", 16},       {WebsiteCategory::adult, "Adult", 8},
        {WebsiteCategory::dating, "Dating", 8},    {WebsiteCategory::gambling, "Gambling", 11},
        {WebsiteCategory::shopping, "Shopping", 14}, {WebsiteCategory::gaming, "Gaming", 10},
        {WebsiteCategory::work, "Work", 10},       {WebsiteCategory::productivity, "Productivity", 8},
        {WebsiteCategory::streaming, "Streaming", 11}, {WebsiteCategory::forums, "Forums", 9},
        {WebsiteCategory::crypto, "Crypto", 10},   {WebsiteCategory::sports, "Sports", 8},
    };
    ASSERT_EQ(allWebsiteCategories().size(), 14);
    for (qsizetype i = 0; i < 14; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(allWebsiteCategories().at(i), c.category);
        EXPECT_EQ(rawValue(c.category), QString::fromUtf8(c.name));
        EXPECT_EQ(websiteCategoryFromRawValue(QString::fromUtf8(c.name)), c.category);
        EXPECT_EQ(defaultDomains(c.category).size(), c.count);
    }
    const QSet<QString> &social = defaultDomains(WebsiteCategory::social);
    EXPECT_EQ(QSet<QString>(social).intersect(defaultDomains(WebsiteCategory::video)).size(), 2);
    EXPECT_EQ(QSet<QString>(social).intersect(defaultDomains(WebsiteCategory::forums)).size(), 6);
    EXPECT_TRUE(social.contains(BrowserTracker::socialDomains()));
}

TEST_F(FocusRecordsTest, AllBlockedDomainsAddsCategoryLists)
{
    const QSet<QString> own = set({"example.org", "youtube.com"});
    const QSet<QString> &social = defaultDomains(WebsiteCategory::social);
    struct Case
    {
        const char *name;
        QSet<QString> categories;
        std::optional<QByteArray> custom;
        QSet<QString> expected;
    };
    const Case cases[] = {
        {"no categories: the own sites only", {}, std::nullopt, own},
        {"social and an unknown name add the social list", set({"Social", "Nonsense"}), std::nullopt,
         own + social},
        {"a custom list replaces the built-in one", set({"Social"}), QByteArray(R"({"Social": ["a.com"]})"),
         own + set({"a.com"})},
        {"an empty custom list blocks nothing more", set({"Social"}), QByteArray(R"({"Social": []})"), own},
        {"another category's custom list leaves this one built in", set({"Social"}),
         QByteArray(R"({"Video": []})"), own + social},
        {"a custom list of a category not blocked adds nothing", set({"Dating"}),
         QByteArray(R"({"Social": ["a.com"]})"), own + defaultDomains(WebsiteCategory::dating)},
        {"custom lists that are not JSON fall back", set({"Social"}), QByteArray("{oops"), own + social},
        {"custom lists with a non-array entry fall back", set({"Social"}),
         QByteArray(R"({"Social": ["a.com"], "Video": "b.com"})"), own + social},
        {"custom lists with a non-text site fall back", set({"Social"}), QByteArray(R"({"Social": [1]})"),
         own + social},
        {"custom lists as an array fall back", set({"Social"}), QByteArray(R"([["a.com"]])"), own + social},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard()->remove(CategoryStore::shared()->key);
        if (c.custom)
            storeCustomLists(*c.custom);
        SoftBlockConfig config;
        config.blockedDomains = own;
        config.blockedCategories = c.categories;
        EXPECT_EQ(config.allBlockedDomains(), c.expected);
    }
}

TEST_F(FocusRecordsTest, AllBlockedDomainsReadsCustomListsAfresh)
{
    SoftBlockConfig config;
    config.blockedCategories = set({"Video"});
    EXPECT_EQ(config.allBlockedDomains(), defaultDomains(WebsiteCategory::video));
    storeCustomLists(R"({"Video": ["v.com"]})");
    EXPECT_EQ(config.allBlockedDomains(), set({"v.com"}));
}

TEST_F(FocusRecordsTest, SoftBlockConfigReadsWithDefaultsAndRefusesWrongTypes)
{
    struct Case
    {
        const char *name;
        const char *json;
        bool readable;
    };
    const Case cases[] = {
        {"empty object takes every default", "{}", true},
        {"nulls take the defaults", R"({"costPerOpen": null, "blockedDomains": null, "todayDate": null,
            "blockedAppNames": null})", true},
        {"unknown keys are ignored", R"({"extra": [1, 2]})", true},
        {"price as text is unreadable", R"({"costPerOpen": "200"})", false},
        {"fractional count is unreadable", R"({"openCount": 1.5})", false},
        {"a set holding a number is unreadable", R"({"blockedDomains": ["a.com", 3]})", false},
        {"a set given as text is unreadable", R"({"blockedCategories": "Social"})", false},
        {"a name map with a number is unreadable", R"({"blockedAppNames": {"a": 1}})", false},
        {"day as number is unreadable", R"({"todayDate": 20260101})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto config = SoftBlockConfig::fromJson(object(c.json));
        ASSERT_EQ(config.has_value(), c.readable);
        if (c.readable) {
            EXPECT_EQ(*config, SoftBlockConfig {});
        }
    }
    const auto defaults = SoftBlockConfig::fromJson({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->costPerOpen, 200);
    EXPECT_EQ(defaults->windowMinutes, 15);
    EXPECT_EQ(defaults->openCount, 0);
    EXPECT_TRUE(defaults->todayDate.isEmpty());
    EXPECT_FALSE(SoftBlockConfig::decode("not json").has_value());
    EXPECT_FALSE(SoftBlockConfig::decode("[]").has_value());
}

TEST_F(FocusRecordsTest, SoftBlockConfigSurvivesItsStoredForm)
{
    SoftBlockConfig config;
    config.costPerOpen = 350;
    config.windowMinutes = 5;
    config.blockedBundleIds = set({"ru.keepcoder.Telegram", "com.hnc.Discord"});
    config.blockedAppNames = {{QStringLiteral("ru.keepcoder.Telegram"), QStringLiteral("Telegram")},
                              {QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord \"beta\"")}};
    config.blockedDomains = set({"vk.com", "web.telegram.org"});
    config.blockedCategories = set({"Social", "News"});
    config.openCount = 3;
    config.todayDate = QStringLiteral("2026-12-14");
    EXPECT_EQ(SoftBlockConfig::decode(config.encode()), config);

    const QJsonObject json = config.toJson();
    EXPECT_EQ(json.value(QStringLiteral("blockedDomains")).toArray().size(), 2);
    EXPECT_TRUE(json.value(QStringLiteral("blockedAppNames")).isObject());
}

namespace {

const char *const kSessionJson = R"({
    "id": "6BA7B810-9DAD-11D1-80B4-00C04FD430C8",
    "blockedBundleIds": ["com.hnc.Discord"],
    "blockedAppNames": {"com.hnc.Discord": "Discord"},
    "stakedTokens": 500,
    "startDate": 800000000,
    "endDate": 800003600.5,
    "gracePeriodEnd": 800000060,
    "settlesViaServer": true,
    "uid": "user-1"
})";

QJsonObject sessionWith(const QString &key, const QJsonValue &value)
{
    QJsonObject json = object(kSessionJson);
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    return json;
}

} // namespace

TEST_F(FocusRecordsTest, HardBlockSessionRequiresAllButTheServerFlagAndAccount)
{
    struct Case
    {
        const char *name;
        const char *key;
        QJsonValue value;
        bool readable;
    };
    const Case cases[] = {
        {"complete record", "extra", QJsonValue(1), true},
        {"without the server flag", "settlesViaServer", QJsonValue(QJsonValue::Undefined), true},
        {"without the account", "uid", QJsonValue(QJsonValue::Undefined), true},
        {"with a null account", "uid", QJsonValue(QJsonValue::Null), true},
        {"lower-case id", "id", QJsonValue(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8")), true},
        {"without id", "id", QJsonValue(QJsonValue::Undefined), false},
        {"id not a UUID", "id", QJsonValue(QStringLiteral("session-1")), false},
        {"without the stake", "stakedTokens", QJsonValue(QJsonValue::Undefined), false},
        {"stake as text", "stakedTokens", QJsonValue(QStringLiteral("500")), false},
        {"null end", "endDate", QJsonValue(QJsonValue::Null), false},
        {"end as text", "endDate", QJsonValue(QStringLiteral("2026-12-14")), false},
        {"without the grace end", "gracePeriodEnd", QJsonValue(QJsonValue::Undefined), false},
        {"without the app names", "blockedAppNames", QJsonValue(QJsonValue::Undefined), false},
        {"server flag as number", "settlesViaServer", QJsonValue(1), false},
        {"account as number", "uid", QJsonValue(7), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HardBlockSession::fromJson(sessionWith(QString::fromUtf8(c.key), c.value)).has_value(),
                  c.readable);
    }

    const auto full = HardBlockSession::fromJson(object(kSessionJson));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->stakedTokens, 500);
    EXPECT_TRUE(full->settlesViaServer);
    EXPECT_EQ(full->uid, QStringLiteral("user-1"));
    EXPECT_EQ(full->endDate, JsonCoding::decodeDate(800003600.5));
    const auto local = HardBlockSession::fromJson(sessionWith(QStringLiteral("settlesViaServer"), {}));
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->settlesViaServer);
}

TEST_F(FocusRecordsTest, HardBlockSessionSurvivesItsStoredFormAndLeavesOutNoAccount)
{
    HardBlockSession session;
    session.id = QUuid::createUuid();
    session.blockedBundleIds = set({"com.hnc.Discord", "ru.keepcoder.Telegram"});
    session.blockedAppNames = {{QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord")}};
    session.stakedTokens = 1200;
    session.startDate = clock().now();
    session.endDate = session.startDate.addSecs(5400);
    session.gracePeriodEnd = session.startDate.addSecs(60);
    EXPECT_EQ(HardBlockSession::decode(session.encode()), session);

    const QJsonObject json = session.toJson();
    EXPECT_FALSE(json.contains(QStringLiteral("uid")));
    EXPECT_EQ(json.value(QStringLiteral("id")).toString(), JsonCoding::encodeUuid(session.id));
    EXPECT_EQ(json.value(QStringLiteral("id")).toString(), json.value(QStringLiteral("id")).toString().toUpper());

    session.uid = QStringLiteral("user-9");
    session.settlesViaServer = true;
    EXPECT_EQ(HardBlockSession::decode(session.encode()), session);
}

TEST_F(FocusRecordsTest, RemainingTimeIsMinutesThenHours)
{
    struct Case
    {
        const char *name;
        qint64 msecsLeft;
        const char *expected;
    };
    const Case cases[] = {
        {"a few minutes", 245'000, "4:05"},
        {"just under an hour", 3'599'000, "59:59"},
        {"exactly an hour", 3'600'000, "1:00:00"},
        {"over an hour", 3'845'000, "1:04:05"},
        {"a fraction of a second is cut off", 61'900, "1:01"},
        {"past the end", -5'000, "0:00"},
        {"a whole day", 90'000'000, "25:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HardBlockSession session;
        session.endDate = clock().now().addMSecs(c.msecsLeft);
        EXPECT_EQ(session.remainingFormatted(), QString::fromUtf8(c.expected));
    }
}

TEST_F(FocusRecordsTest, SoftSessionSpendingDoublesAndSaturates)
{
    struct Case
    {
        const char *name;
        qint64 base;
        qint64 opens;
        qint64 expected;
    };
    const Case cases[] = {
        {"no unlock spends nothing", 200, 0, 0},
        {"three unlocks at 200", 200, 3, 1400},
        {"three unlocks at base 1", 1, 3, 7},
        {"doubling stops after thirty", 200, 31, 200 * ((qint64(1) << 30) - 1)},
        {"a negative count spends nothing", 200, -2, 0},
        {"a huge base saturates", qint64(1) << 40, 31, kMax},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SoftSessionSummary::tokensSpentFor(c.base, c.opens), c.expected);
    }
    SoftSessionSummary a;
    SoftSessionSummary b = a;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, SoftSessionSummary {});
}

TEST_F(FocusRecordsTest, PlannedLengthTextPicksItsKey)
{
    struct Case
    {
        const char *name;
        double seconds;
        const char *key;
        QList<qint64> numbers;
        const char *text;
    };
    const Case cases[] = {
        {"under an hour in minutes", 45 * 60, "%lldm", {45}, "45m"},
        {"fractions of a second are cut", 59.9, "%lldm", {0}, "0m"},
        {"whole hour", 3600, "%lldh", {1}, "1h"},
        {"hour and seconds still whole hours", 3630, "%lldh", {1}, "1h"},
        {"hours and minutes", 5400, "%lldh %lldm", {1, 30}, "1h 30m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HardCompleteSummary summary;
        summary.duration = c.seconds;
        const auto [key, numbers] = summary.durationFormat();
        EXPECT_EQ(key, QString::fromUtf8(c.key));
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(summary.durationString(), QString::fromUtf8(c.text));
    }
}

TEST_F(FocusRecordsTest, TimeHeldTextPicksItsKey)
{
    struct Case
    {
        const char *name;
        double seconds;
        const char *key;
        const char *text;
    };
    const Case cases[] = {
        {"seconds", 42, "%llds", "42s"},
        {"one minute", 60, "%lldmin", "1min"},
        {"twelve minutes", 720, "%lldmin", "12min"},
        {"just under an hour", 3599, "%lldmin", "59min"},
        {"an hour and seconds", 3659, "%lldh", "1h"},
        {"an hour and a minute", 3660, "%lldh %lldmin", "1h 1min"},
        {"not a number reads as nothing held", std::numeric_limits<double>::quiet_NaN(), "%llds", "0s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HardSurrenderSummary summary;
        summary.heldFor = c.seconds;
        EXPECT_EQ(summary.heldForFormat().first, QString::fromUtf8(c.key));
        EXPECT_EQ(summary.heldForString(), QString::fromUtf8(c.text));
    }
}

TEST_F(FocusRecordsTest, ShareHeldCountsWholeMinutes)
{
    struct Case
    {
        const char *name;
        double heldFor;
        double totalDuration;
        double expected;
    };
    const Case cases[] = {
        {"a planned length under a minute", 30, 59, 0.0},
        {"no planned length", 30, 0, 0.0},
        {"a negative planned length", 30, -600, 0.0},
        {"ten of sixty minutes", 10 * 60 + 59, 3600, 1.0 / 6.0},
        {"held longer than planned", 7200, 3600, 1.0},
        {"under a minute held", 59, 3600, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HardSurrenderSummary summary;
        summary.heldFor = c.heldFor;
        summary.totalDuration = c.totalDuration;
        EXPECT_DOUBLE_EQ(summary.progressFraction(), c.expected);
    }
}

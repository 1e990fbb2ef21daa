#include <memory>

#include "AccountTestFixture.h"
#include "SocialFixture.h"
#include "TamsoMac/Core/MacLeaderboardLoader.h"
#include "TamsoMac/Helpers/DayKey.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = TestBackend::Answer;
using Window = MacLeaderboardLoader::Window;

// 2026-03-08 00:00:00 UTC.
constexpr qint64 kMidnight = 1'772'928'000;
constexpr qint64 kHour = 3600;

QVariantMap transaction(const char *type, const QVariant &amount, const QVariant &date,
                        const QVariant &claimedAt = QVariant())
{
    QVariantMap map {{u"type"_s, QString::fromLatin1(type)}, {u"amount"_s, amount}, {u"date"_s, date}};
    if (claimedAt.isValid())
        map.insert(u"claimedAt"_s, claimedAt);
    return map;
}

QVariantMap claim(qint64 date, qint64 delay = 8 * kHour)
{
    return transaction("earned", 900, date, date + delay);
}

QVariantMap withTransactions(const QVariantList &list)
{
    return {{u"progressTokenTransactions"_s, list}};
}

TEST(MacLeaderboardLoaderTest, PhoneTimeZoneFromTheLatestClaim)
{
    struct Case
    {
        const char *name;
        QVariantMap data;
        // Seconds east of UTC; none for the system's zone.
        std::optional<int> offset;
    };
    const Case cases[] = {
        {"no transactions", {}, std::nullopt},
        {"claimed at 21:00 UTC", withTransactions({claim(kMidnight + 21 * kHour)}), 3 * 3600},
        {"claimed at 05:00 UTC", withTransactions({claim(kMidnight + 5 * kHour)}), -5 * 3600},
        {"claimed at noon UTC is west", withTransactions({claim(kMidnight + 12 * kHour)}), -12 * 3600},
        {"the latest claim decides",
         withTransactions({claim(kMidnight + 86400 + 5 * kHour), claim(kMidnight + 21 * kHour)}), -5 * 3600},
        {"rounded half away from zero to a quarter hour, east", withTransactions({claim(kMidnight + 86400 - 20250)}),
         20700},
        {"rounded half away from zero to a quarter hour, west", withTransactions({claim(kMidnight + 20250)}), -20700},
        {"claimed within the hour is no claim", withTransactions({claim(kMidnight + 21 * kHour, 1800)}), std::nullopt},
        {"a spend is no claim",
         withTransactions({transaction("spent", 900, kMidnight + 21 * kHour, kMidnight + 30 * kHour)}), std::nullopt},
        {"a list with something other than maps counts as empty", withTransactions({claim(kMidnight + 21 * kHour), 5}),
         std::nullopt},
    };
    const QDateTime probe(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QTimeZone zone = MacLeaderboardLoader::phoneTimeZone(c.data);
        if (c.offset)
            EXPECT_EQ(zone.offsetFromUtc(probe), *c.offset);
        else
            EXPECT_EQ(zone, QTimeZone::systemTimeZone());
    }
}

TEST(MacLeaderboardLoaderTest, WindowsCountDaysOfThePhone)
{
    const QTimeZone phone(3 * 3600);
    // Late evening in UTC is already the 11th on the phone.
    const QDateTime reference(QDate(2026, 3, 10), QTime(22, 30), Qt::UTC);
    const auto midnight = [&phone](int month, int day) { return QDate(2026, month, day).startOfDay(phone); };

    const Window day = MacLeaderboardLoader::window(MacRankingPeriod::day, phone, reference);
    EXPECT_EQ(day.dateKeys, QStringList {u"2026-03-10"_s});
    EXPECT_EQ(day.start, midnight(3, 10));
    EXPECT_EQ(day.end, midnight(3, 11));

    const Window week = MacLeaderboardLoader::window(MacRankingPeriod::week, phone, reference);
    EXPECT_EQ(week.dateKeys,
              (QStringList {u"2026-03-05"_s, u"2026-03-06"_s, u"2026-03-07"_s, u"2026-03-08"_s, u"2026-03-09"_s,
                            u"2026-03-10"_s, u"2026-03-11"_s}));
    EXPECT_EQ(week.start, midnight(3, 5));
    EXPECT_EQ(week.end, midnight(3, 12));

    const Window month = MacLeaderboardLoader::window(MacRankingPeriod::month, phone, reference);
    EXPECT_EQ(month.dateKeys.size(), 30);
    EXPECT_EQ(month.dateKeys.first(), u"2026-02-10"_s);
    EXPECT_EQ(month.dateKeys.last(), u"2026-03-11"_s);
    EXPECT_EQ(month.start, midnight(2, 10));
    EXPECT_EQ(month.end, midnight(3, 12));
    EXPECT_EQ(midnight(3, 11).toSecsSinceEpoch() - day.start.toSecsSinceEpoch(), 86400);

    EXPECT_EQ(macRankingPeriodFromRawValue(u"week"_s), MacRankingPeriod::week);
    EXPECT_EQ(macRankingPeriodFromRawValue(u"Week"_s), std::nullopt);
}

TEST(MacLeaderboardLoaderTest, TokensFromTransactionsElseFromTheDays)
{
    const qint64 start = kMidnight;
    const qint64 end = kMidnight + 2 * 86400;
    const Window window {{u"2026-03-08"_s, u"2026-03-09"_s},
                         QDateTime::fromSecsSinceEpoch(start, Qt::UTC),
                         QDateTime::fromSecsSinceEpoch(end, Qt::UTC)};
    const auto days = [](const QVariantMap &summaries, const QVariantMap &usage = {}) {
        return QVariantMap {{u"daySummaries"_s, summaries}, {u"usageByDay"_s, usage}};
    };
    const auto with = [](QVariantMap data, const QVariantList &transactions) {
        data.insert(u"progressTokenTransactions"_s, transactions);
        return data;
    };
    const QVariantMap moment100 {{u"2026-03-08"_s, QVariantMap {{u"momentTokens"_s, 100}}}};

    struct Case
    {
        const char *name;
        QVariantMap data;
        std::optional<qint64> tokens;
    };
    const Case cases[] = {
        {"nothing about the window", {}, std::nullopt},
        {"transactions in the window win over the days",
         with(days(moment100), {transaction("earned", 300, start), transaction("earned", 200.9, end - 1)}), 500},
        {"the start counts, the end does not",
         with({}, {transaction("earned", 50, start), transaction("earned", 100, end)}), 50},
        {"zero, negative, fractional below one and spent never count; the days decide",
         with(days(moment100),
              {transaction("earned", 0, start), transaction("earned", -5, start), transaction("earned", 0.7, start),
               transaction("spent", 100, start), transaction("earned", u"100"_s, start)}),
         100},
        {"a summary adds its three parts, other values as 0",
         days({{u"2026-03-09"_s,
                QVariantMap {{u"momentTokens"_s, u"x"_s}, {u"physicalTokens"_s, 20.7}, {u"bonusTokens"_s, 5}}}}),
         25},
        {"a summary without moment tokens leaves the day to its usage",
         days({{u"2026-03-08"_s, QVariantMap {{u"physicalTokens"_s, 50}}}}, {{u"2026-03-08"_s, 3600}}), 1380},
        {"usage of more than a day gives 0, not nothing", days({}, {{u"2026-03-09"_s, 100000}}), 0},
        {"both days add up", days(moment100, {{u"2026-03-09"_s, 0}}), 1540},
        {"days outside the window do not count", days({{u"2026-03-10"_s, QVariantMap {{u"momentTokens"_s, 9}}}}),
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacLeaderboardLoader::makeEntry(u"u1"_s, c.data, window).tokensEarned, c.tokens);
    }
}

TEST(MacLeaderboardLoaderTest, RowProfileAndLabel)
{
    struct Case
    {
        const char *name;
        QVariantMap data;
        MacRankingEntry expected;
        QString label;
    };
    const Case cases[] = {
        {"every field; the nickname wins",
         {{u"progressProfileDisplayName"_s, u"Mia Park"_s},
          {u"progressProfileNickname"_s, u"Mia.P"_s},
          {u"profilePhotoURL"_s, u"https://cdn.example/mia.png"_s},
          {u"avatarFrameURLs"_s, QVariantMap {{u"bigJoy"_s, u"https://cdn.example/joy.png"_s}}},
          {u"progressStreakCurrent"_s, 34}},
         {.uid = u"f1"_s,
          .displayName = u"Mia Park"_s,
          .nickname = u"Mia.P"_s,
          .profilePhotoURL = u"https://cdn.example/mia.png"_s,
          .bigJoyURL = u"https://cdn.example/joy.png"_s,
          .currentStreak = 34},
         u"@mia.p"_s},
        {"display name alone",
         {{u"progressProfileDisplayName"_s, u"Leo B"_s}, {u"progressStreakCurrent"_s, 1.5}},
         {.uid = u"f1"_s, .displayName = u"Leo B"_s},
         u"leo b"_s},
        {"empty names; a frame map with a value that is no text",
         {{u"progressProfileNickname"_s, u""_s},
          {u"avatarFrameURLs"_s, QVariantMap {{u"bigJoy"_s, u"https://cdn.example/joy.png"_s}, {u"deepSad"_s, 1}}}},
         {.uid = u"f1"_s, .nickname = u""_s},
         u"user"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MacRankingEntry entry = MacLeaderboardLoader::makeEntry(u"f1"_s, c.data, {});
        EXPECT_TRUE(entry == c.expected);
        EXPECT_EQ(entry.displayLabel(), c.label);
    }
}

TEST(MacLeaderboardLoaderTest, SortKeepsTiesInOrder)
{
    QList<MacRankingEntry> entries;
    const std::pair<const char *, std::optional<qint64>> rows[]
        = {{"a", std::nullopt}, {"b", 5}, {"c", 10}, {"d", 5}, {"e", std::nullopt}, {"f", 10}, {"g", 0}};
    for (const auto &[uid, tokens] : rows)
        entries.append({.uid = QString::fromLatin1(uid), .tokensEarned = tokens});
    MacLeaderboardLoader::sortEntries(entries);
    QStringList order;
    for (const MacRankingEntry &entry : entries)
        order.append(entry.uid);
    EXPECT_EQ(order, (QStringList {u"c"_s, u"f"_s, u"b"_s, u"d"_s, u"g"_s, u"a"_s, u"e"_s}));
}

class LeaderboardLoaderTest : public AccountTest
{
protected:
    // Starts a load and gives the slot its completion fills.
    std::shared_ptr<std::optional<QList<MacRankingEntry>>> load(MacRankingPeriod period, const QObject *owner = nullptr,
                                                                CloudCall *handle = nullptr)
    {
        auto slot = std::make_shared<std::optional<QList<MacRankingEntry>>>();
        const CloudCall call
            = MacLeaderboardLoader::load(period, owner ? owner : &context, [slot](QList<MacRankingEntry> entries) {
                  EXPECT_FALSE(slot->has_value()) << "called once";
                  *slot = std::move(entries);
              });
        if (handle)
            *handle = call;
        return slot;
    }

    static QStringList uids(const QList<MacRankingEntry> &entries)
    {
        QStringList list;
        for (const MacRankingEntry &entry : entries)
            list.append(entry.uid);
        return list;
    }
};

TEST_F(LeaderboardLoaderTest, RanksTheUserAndTheFriendsByTokens)
{
    // The fixture's phone lives in UTC+3 and dates everything around the test's clock.
    SocialFixture::seed(backend, u"u1"_s, clock().now());
    backend.patchDocument(u"users/f-leo"_s, {{u"daySummaries"_s, QVariantMap()}});
    link(u"u1"_s);

    auto week = load(MacRankingPeriod::week);
    const QList<MacRankingEntry> rows = await(*week);
    // Blocked, gone and opted out are missing; without data for the period comes last. Noor's free
    // minutes beat Mia's claims, which beat the user's.
    ASSERT_EQ(uids(rows), (QStringList {SocialFixture::noor, SocialFixture::mia, u"u1"_s, SocialFixture::leo}));
    EXPECT_EQ(rows.at(0).tokensEarned, 9197);
    EXPECT_EQ(rows.at(1).tokensEarned, 8080);
    EXPECT_EQ(rows.at(2).tokensEarned, 7070) << "seven claims and a bonus of today, not the spend";
    EXPECT_EQ(rows.at(3).tokensEarned, std::nullopt);
    EXPECT_EQ(rows.at(1).bigJoyURL, backend.fileUrl(u"mia-joy.png"_s));
    EXPECT_EQ(rows.at(2).displayLabel(), u"@alex"_s);

    // The user who keeps off the board is not on it, not even on their own.
    backend.patchDocument(u"users/u1"_s, {{u"rankingOptIn"_s, false}});
    auto again = load(MacRankingPeriod::month);
    const QStringList month = uids(await(*again));
    EXPECT_EQ(month.size(), 3);
    EXPECT_FALSE(month.contains(u"u1"_s));
    EXPECT_EQ(month.value(2), SocialFixture::leo);
}

TEST_F(LeaderboardLoaderTest, EmptyWithoutALinkOrTheUsersDocument)
{
    auto unlinked = load(MacRankingPeriod::day);
    EXPECT_FALSE(unlinked->has_value()) << "never within the call";
    EXPECT_TRUE(await(*unlinked).isEmpty());

    link(u"u1"_s);
    backend.scriptOnce(u"get:users/u1"_s, Answer::raw(503, "busy"));
    auto failed = load(MacRankingPeriod::day);
    EXPECT_TRUE(await(*failed).isEmpty());
}

TEST_F(LeaderboardLoaderTest, OnlyTheLatestLoadIsShown)
{
    backend.setDocument(u"users/u1"_s, {{u"usageByDay"_s, QVariantMap {{DayKey::daysAgo(0), 3600}}}});
    link(u"u1"_s);
    ASSERT_TRUE(waitForQuiet());

    // The day's ranking is slow; the user picks the week meanwhile, and the page drops the earlier load.
    backend.scriptOnce(u"get:users/u1"_s, Answer::held());
    CloudCall dayLoad;
    auto day = load(MacRankingPeriod::day, nullptr, &dayLoad);
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    dayLoad.cancel();
    auto week = load(MacRankingPeriod::week);
    EXPECT_EQ(await(*week).value(0).tokensEarned, 1380);
    backend.releaseHeld();
    settle();
    EXPECT_FALSE(day->has_value());

    // A screen that is gone hears nothing.
    auto owner = std::make_unique<QObject>();
    auto orphan = load(MacRankingPeriod::week, owner.get());
    owner.reset();
    settle();
    EXPECT_FALSE(orphan->has_value());
}

} // namespace

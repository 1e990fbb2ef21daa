#include "TamsoMac/Core/MacLeaderboardLoader.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "TamsoMac/Helpers/DayKey.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "cloud/DocumentClient.h"
#include "cloud/DocumentSnapshot.h"
#include "cloud/DocumentValue.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"

namespace {

constexpr double kDaySeconds = 86400;
// A claim booked at least an hour after the day it pays for was made by the phone the next morning,
// not at once on the same day: only such claims tell where the phone's midnight lies.
constexpr double kClaimDelaySeconds = 3600;
constexpr int kQuarterHour = 900;
constexpr qint64 kDayMinutes = 1440;

QVariant field(const QVariantMap &data, const char *key)
{
    return data.value(QLatin1String(key));
}

std::optional<double> finiteNumber(const QVariant &value)
{
    const auto number = DocumentValue::number(value);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

// The recent transactions; none at all unless every element is a map.
QList<QVariantMap> transactions(const QVariantMap &data)
{
    const auto elements = DocumentValue::list(field(data, "progressTokenTransactions"));
    if (!elements)
        return {};
    QList<QVariantMap> maps;
    for (const QVariant &element : *elements) {
        const auto map = DocumentValue::map(element);
        if (!map)
            return {};
        maps.append(*map);
    }
    return maps;
}

bool isEarned(const QVariantMap &transaction)
{
    return DocumentValue::text(field(transaction, "type")) == QLatin1String("earned");
}

qint64 wholeOrZero(const QVariant &value)
{
    return Saturating::truncate(finiteNumber(value).value_or(0));
}

// Tokens of the transactions dated in [start, end): earned, with a positive whole amount.
std::optional<qint64> tokensFromTransactions(const QVariantMap &data, double start, double end)
{
    std::optional<qint64> total;
    for (const QVariantMap &transaction : transactions(data)) {
        const auto amount = finiteNumber(field(transaction, "amount"));
        const auto date = finiteNumber(field(transaction, "date"));
        if (!amount || !date || !isEarned(transaction))
            continue;
        const qint64 whole = Saturating::truncate(*amount);
        if (whole <= 0 || *date < start || *date >= end)
            continue;
        total = Saturating::add(total.value_or(0), whole);
    }
    return total;
}

// What one day gave: its summary's tokens when the phone summarised it, else its free minutes.
std::optional<qint64> tokensOfDay(const QVariantMap &summaries, const QVariantMap &usage, const QString &key)
{
    if (const auto summary = DocumentValue::map(summaries.value(key));
        summary && summary->contains(QStringLiteral("momentTokens"))) {
        qint64 tokens = 0;
        for (const char *part : {"momentTokens", "physicalTokens", "bonusTokens"})
            tokens = Saturating::add(tokens, wholeOrZero(field(*summary, part)));
        return tokens;
    }
    if (const auto seconds = finiteNumber(usage.value(key))) {
        const qint64 minutes = Saturating::truncate(std::min(*seconds, kDaySeconds) / 60);
        return std::max<qint64>(0, Saturating::subtract(kDayMinutes, minutes));
    }
    return std::nullopt;
}

} // namespace

CloudCall MacLeaderboardLoader::load(MacRankingPeriod period, const QObject *context, Completion completion)
{
    Q_ASSERT(context);
    CloudCall call;
    const QPointer<const QObject> guard(context);
    const auto finish = [call, guard, completion = std::move(completion)](QList<MacRankingEntry> entries) {
        if (guard && !call.isCancelled())
            completion(std::move(entries));
    };
    const std::optional<QString> uid = MacAccountManager::shared()->linkedUid();
    if (!uid) {
        Scheduler::current().post(context, [finish] { finish({}); });
        return call;
    }

    DocumentClient::shared()->getDocument(
        DocumentPath {QStringLiteral("users"), *uid}, context,
        [call, context, period, ownUid = *uid, finish](const CloudResult<DocumentSnapshot> &own) {
            if (call.isCancelled())
                return;
            if (!own || !own.value().exists) {
                finish({});
                return;
            }
            const QVariantMap ownData = own.value().data;
            const Window window = MacLeaderboardLoader::window(period, phoneTimeZone(ownData), Clock::current().now());
            const QStringList friends = MacFriendsMirror::unblockedFriendIds(ownData);
            const QStringList ids = QStringList {ownUid} + friends;
            DocumentClient::shared()->getDocuments(
                MacFriendsMirror::userDocuments(friends), context,
                [call, ownUid, ids, ownData, window, finish](const CloudResult<QList<DocumentSnapshot>> &read) {
                    if (call.isCancelled())
                        return;
                    QHash<QString, QVariantMap> documents {{ownUid, ownData}};
                    // Friends that could not be read are left out, as missing ones are.
                    if (read) {
                        for (const DocumentSnapshot &snapshot : read.value()) {
                            if (snapshot.exists)
                                documents.insert(snapshot.id(), snapshot.data);
                        }
                    }
                    QList<MacRankingEntry> entries;
                    for (const QString &id : ids) {
                        const auto it = documents.constFind(id);
                        if (it == documents.constEnd())
                            continue;
                        if (DocumentValue::boolean(field(*it, "rankingOptIn")) == false)
                            continue;
                        entries.append(makeEntry(id, *it, window));
                    }
                    sortEntries(entries);
                    finish(std::move(entries));
                });
        });
    return call;
}

MacLeaderboardLoader::Window MacLeaderboardLoader::window(MacRankingPeriod period, const QTimeZone &timeZone,
                                                          const QDateTime &referenceDate)
{
    const QDate today = referenceDate.toTimeZone(timeZone).date();
    const auto startOf = [&timeZone, &today](const QDate &date) {
        const QDateTime start = date.startOfDay(timeZone);
        return start.isValid() ? start : today.startOfDay(timeZone);
    };
    Window window;
    if (period == MacRankingPeriod::day) {
        const QDate yesterday = today.addDays(-1);
        window.dateKeys.append(DayKey::fromDate(yesterday));
        window.start = startOf(yesterday);
        window.end = today.startOfDay(timeZone);
        return window;
    }
    const int days = period == MacRankingPeriod::week ? 7 : 30;
    for (int back = days - 1; back >= 0; --back) {
        const QDate date = today.addDays(-back);
        if (date.isValid())
            window.dateKeys.append(DayKey::fromDate(date));
    }
    window.start = startOf(today.addDays(-(days - 1)));
    window.end = startOf(today.addDays(1));
    return window;
}

QTimeZone MacLeaderboardLoader::phoneTimeZone(const QVariantMap &data)
{
    std::optional<double> latest;
    for (const QVariantMap &transaction : transactions(data)) {
        const auto date = finiteNumber(field(transaction, "date"));
        const auto claimedAt = finiteNumber(field(transaction, "claimedAt"));
        if (!isEarned(transaction) || !date || !claimedAt || *claimedAt - *date < kClaimDelaySeconds)
            continue;
        latest = std::max(latest.value_or(*date), *date);
    }
    if (!latest)
        return QTimeZone::systemTimeZone();
    // Seconds since the last midnight UTC; past noon the phone's midnight lies east of UTC.
    const double sinceMidnight = std::fmod(*latest, kDaySeconds);
    const double offset = std::trunc(sinceMidnight > kDaySeconds / 2 ? kDaySeconds - sinceMidnight : -sinceMidnight);
    const int rounded = static_cast<int>(std::round(offset / kQuarterHour)) * kQuarterHour;
    const QTimeZone zone(rounded);
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

MacRankingEntry MacLeaderboardLoader::makeEntry(const QString &uid, const QVariantMap &data, const Window &window)
{
    const auto text = [&data](const char *key) { return DocumentValue::text(field(data, key)); };
    MacRankingEntry entry;
    entry.uid = uid;
    entry.displayName = text("progressProfileDisplayName");
    entry.nickname = text("progressProfileNickname");
    entry.profilePhotoURL = text("profilePhotoURL");
    if (const auto frames = DocumentValue::textMap(field(data, "avatarFrameURLs"));
        frames && frames->contains(QStringLiteral("bigJoy")))
        entry.bigJoyURL = frames->value(QStringLiteral("bigJoy"));
    entry.currentStreak = DocumentValue::integer(field(data, "progressStreakCurrent"));

    const double start = static_cast<double>(window.start.toSecsSinceEpoch());
    const double end = static_cast<double>(window.end.toSecsSinceEpoch());
    entry.tokensEarned = tokensFromTransactions(data, start, end);
    if (entry.tokensEarned)
        return entry;
    const QVariantMap summaries = DocumentValue::map(field(data, "daySummaries")).value_or(QVariantMap());
    const QVariantMap usage = DocumentValue::map(field(data, "usageByDay")).value_or(QVariantMap());
    for (const QString &key : window.dateKeys) {
        if (const auto tokens = tokensOfDay(summaries, usage, key))
            entry.tokensEarned = Saturating::add(entry.tokensEarned.value_or(0), *tokens);
    }
    return entry;
}

void MacLeaderboardLoader::sortEntries(QList<MacRankingEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const MacRankingEntry &a, const MacRankingEntry &b) {
        return a.tokensEarned && (!b.tokensEarned || *a.tokensEarned > *b.tokensEarned);
    });
}

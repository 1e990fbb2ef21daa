#include "TamsoMac/Core/MacDayStreakManager.h"

#include <QDate>

#include <cmath>

#include "TamsoMac/Core/MacAccountManager.h"
#include "platform/Clock.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

namespace {

// About 300,000 years either side of 1970: far beyond any real claim, well inside QDateTime's range.
constexpr double kLatestClaimSeconds = 1e13;

QDateTime startOfLocalDay(const QDateTime &moment)
{
    return moment.toLocalTime().date().startOfDay();
}

QDate localDate(const QDateTime &moment)
{
    return moment.toLocalTime().date();
}

} // namespace

MacDayStreakManager::MacDayStreakManager()
{
    load();
    // Whatever the account manager changes (link, unlink, a new mirror) may change the shown streak.
    MacAccountManager *account = MacAccountManager::shared();
    connect(account, &MacAccountManager::mirrorChanged, this, &MacDayStreakManager::currentStreakChanged);
    connect(account, &MacAccountManager::linkedUidChanged, this, &MacDayStreakManager::currentStreakChanged);
}

MacDayStreakManager *MacDayStreakManager::shared()
{
    return SharedInstances::get<MacDayStreakManager>();
}

qint64 MacDayStreakManager::currentStreak() const
{
    // The mirror's presence decides, not the link alone: a linked account whose document has not
    // arrived yet still shows the local streak.
    if (const auto &mirror = MacAccountManager::shared()->mirror())
        return mirror->streak;
    return m_dayStreak.currentStreak;
}

bool MacDayStreakManager::recordClaim(const QDateTime &claimDate)
{
    const QDateTime claimedDay = startOfLocalDay(claimDate);
    if (hasClaimed(claimedDay))
        return false;

    updateStreak(claimedDay);
    // A claim dated before the last one (a clock set back) never moves the last claimed day back.
    if (!m_dayStreak.lastClaimDate || claimedDay > startOfLocalDay(*m_dayStreak.lastClaimDate))
        m_dayStreak.lastClaimDate = claimedDay;
    m_dayStreak.totalDaysClaimed += 1;
    m_claimedDates.append(claimedDay);
    pruneClaimedDates();
    save();

    emit dayStreakChanged();
    emit claimedDatesChanged();
    emit currentStreakChanged();
    return true;
}

bool MacDayStreakManager::hasClaimed(const QDateTime &date) const
{
    const QDate day = localDate(date);
    for (const QDateTime &claimed : m_claimedDates) {
        if (localDate(claimed) == day)
            return true;
    }
    return false;
}

void MacDayStreakManager::updateStreak(const QDateTime &claimedDay)
{
    if (!m_dayStreak.lastClaimDate) {
        m_dayStreak.currentStreak = 1;
    } else {
        // Calendar days, not 24-hour periods, so a day of 23 or 25 hours still counts as one.
        const qint64 days = localDate(*m_dayStreak.lastClaimDate).daysTo(localDate(claimedDay));
        if (days == 1)
            m_dayStreak.currentStreak += 1;
        else if (days != 0)
            // A gap (or a day before the last one) freezes the streak instead of resetting it.
            m_dayStreak.streakWasFrozen = true;
    }
    if (m_dayStreak.highestStreak < m_dayStreak.currentStreak)
        m_dayStreak.highestStreak = m_dayStreak.currentStreak;
}

void MacDayStreakManager::pruneClaimedDates()
{
    const QDateTime now = Clock::current().now().toLocalTime();
    QDateTime cutoff = now.addDays(-365);
    if (!cutoff.isValid())
        cutoff = now;
    m_claimedDates.removeIf([&](const QDateTime &claimed) { return claimed < cutoff; });
}

void MacDayStreakManager::load()
{
    UserDefaults *defaults = UserDefaults::standard();
    if (const auto stored = defaults->load<DayStreak>(
            streakKey,
            [](const QVariant &v) { return DayStreak::decode(UserDefaults::toData(v).value_or(QByteArray())); },
            QStringLiteral("a new streak")))
        m_dayStreak = *stored;

    // All numbers or nothing: one stray element discards the list, and the next claim rewrites it.
    const auto readDates = [](const QVariant &stored) -> std::optional<QList<QDateTime>> {
        if (stored.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QList<QDateTime> dates;
        for (const QVariant &item : stored.toList()) {
            const int type = item.typeId();
            if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
                return std::nullopt;
            // A number no date can be (infinite, or millions of years away) is as unreadable as a text.
            const double seconds = item.toDouble();
            if (!std::isfinite(seconds) || std::abs(seconds) > kLatestClaimSeconds)
                return std::nullopt;
            dates.append(QDateTime::fromMSecsSinceEpoch(qRound64(seconds * 1000.0), Qt::UTC));
        }
        return dates;
    };
    if (auto dates = defaults->load<QList<QDateTime>>(claimedDatesKey, readDates, QStringLiteral("no claimed dates")))
        m_claimedDates = std::move(*dates);
}

void MacDayStreakManager::save()
{
    UserDefaults *defaults = UserDefaults::standard();
    defaults->set(streakKey, m_dayStreak.encode());
    QVariantList seconds;
    seconds.reserve(m_claimedDates.size());
    for (const QDateTime &claimed : m_claimedDates)
        seconds.append(static_cast<double>(claimed.toMSecsSinceEpoch()) / 1000.0);
    defaults->set(claimedDatesKey, seconds);
}

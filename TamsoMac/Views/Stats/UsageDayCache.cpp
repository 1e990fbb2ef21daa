#include "TamsoMac/Views/Stats/UsageDayCache.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Helpers/DayKey.h"

double UsageDayCache::cleanSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return 0;
    return std::min(seconds, longestDaySeconds);
}

QList<AppUsageEntry> UsageDayCache::cleaned(QList<AppUsageEntry> entries)
{
    for (AppUsageEntry &entry : entries)
        entry.totalSeconds = cleanSeconds(entry.totalSeconds);
    return entries;
}

QList<AppUsageEntry> UsageDayCache::sortedLargestFirst(QList<AppUsageEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AppUsageEntry &a, const AppUsageEntry &b) { return a.totalSeconds > b.totalSeconds; });
    return entries;
}

UsageDayCache::UsageDayCache(UsageStore *store)
    : m_store(store)
{
}

UsageDayCache::Stamp UsageDayCache::stampOf(const QDate &day) const
{
    const QFileInfo info(m_store->fileName(DayKey::fromDate(day)));
    Stamp stamp;
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
        // A file replaced by a rename gets a new change time even when its size and modification time
        // happen to match the old one's.
        stamp.changed = info.metadataChangeTime();
    }
    return stamp;
}

QList<AppUsageEntry> UsageDayCache::entries(const QDate &day)
{
    const Stamp stamp = stampOf(day);
    auto it = m_days.find(day);
    if (it != m_days.end() && it->stamp == stamp)
        return it->entries;
    Day fresh;
    fresh.stamp = stamp;
    if (stamp.exists) {
        ++m_fileReads;
        fresh.entries = cleaned(m_store->load(DayKey::fromDate(day)));
    }
    m_days.insert(day, fresh);
    return fresh.entries;
}

void UsageDayCache::clear()
{
    m_days.clear();
}

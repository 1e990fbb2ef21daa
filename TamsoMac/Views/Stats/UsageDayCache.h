#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>

#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Models/AppUsageEntry.h"

// The per-day usage files as the statistics screens read them. A file is read once and kept until it
// changes on disk (its size or one of its times), so the live refresh every few seconds costs a look
// at the files' metadata, a repaint costs nothing, and browsing back and forth reads each day once.
// The owner lets go of everything when its page is no longer shown.
//
// Seconds are cleaned as a file is read: a damaged file's non-finite or negative figures count as
// nothing and a figure beyond the longest local day as that day, so no chart, pill or formatter ever
// sees them.
class UsageDayCache
{
public:
    // 25 hours: the local day that gains an hour at the end of summer time.
    static constexpr double longestDaySeconds = 90'000;

    static double cleanSeconds(double seconds);
    static QList<AppUsageEntry> cleaned(QList<AppUsageEntry> entries);
    // Largest first; entries of equal time keep their order.
    static QList<AppUsageEntry> sortedLargestFirst(QList<AppUsageEntry> entries);

    // The store whose folder the files are read from; not owned, and must outlive the cache.
    explicit UsageDayCache(UsageStore *store);

    // The day's entries in file order, cleaned; empty for a day without a readable file (an unreadable
    // one is reported once per version of the file, by the store).
    QList<AppUsageEntry> entries(const QDate &day);

    // Forgets every day read.
    void clear();
    // How often a file's content has been read, for tests and measurements.
    qint64 fileReads() const { return m_fileReads; }

private:
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime changed;
        bool operator==(const Stamp &other) const = default;
    };
    struct Day
    {
        Stamp stamp;
        QList<AppUsageEntry> entries;
    };
    Stamp stampOf(const QDate &day) const;

    UsageStore *m_store;
    QHash<QDate, Day> m_days;
    qint64 m_fileReads = 0;
};

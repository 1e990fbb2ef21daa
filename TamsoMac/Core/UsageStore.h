#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include "TamsoMac/Models/AppUsageEntry.h"

// The usage history: one JSON file per day, "usage_<yyyy-MM-dd>.json" in TamsoMac/UsageData under the
// data folder, always written whole and atomically. Nothing else keeps that history, so a day file
// that cannot be read is never overwritten: the first save of that day moves it aside first.
//
// Each owner makes its own store; several stores may share the folder.
class UsageStore
{
public:
    // Creates the folder when missing; a failure shows later as save errors.
    UsageStore();

    QString directory() const { return m_directory; }
    QString fileName(const QString &day) const;

    // Writes the day's entries in the given order, replacing the day's file. On failure prints
    // "[UsageStore] Save error: ..." and leaves the previous file as it was.
    void save(const QList<AppUsageEntry> &entries, const QString &day);
    // The day's entries in file order; empty when the file is missing (silently) or cannot be read
    // or decoded (with "[UsageStore] Load error: ..."). An entry whose total the day cannot hold (below
    // 0 or beyond the day's length) is left out, with a load error naming the file and the entry; the
    // first save of that day keeps the file as it was aside.
    QList<AppUsageEntry> load(const QString &day);

    // The length of a local day in seconds: 86 400, or an hour more or less on the days the clocks
    // change. None for a text that is no day key.
    static std::optional<double> secondsIn(const QString &day);

    // Deletes what day-file writes left behind when the process was killed midway (see AtomicFile).
    void removeStaleTemporaries() const;

    // The file content for a list of entries: a compact JSON array, keys in their record order.
    // Empty with *error set when an entry cannot be written (a total that is not a finite number).
    static QByteArray encode(const QList<AppUsageEntry> &entries, QString *error = nullptr);
    static std::optional<QList<AppUsageEntry>> decode(const QByteArray &data, QString *error = nullptr);
    // The files as save() writes them (and any strictly formed array of the four fields), read without
    // the general JSON parser; none for anything else, which decode() then reads the general way.
    static std::optional<QList<AppUsageEntry>> quickDecode(const QByteArray &data);

private:
    bool keepUnreadableFileAside(const QString &day, QString *error);

    QString m_directory;
    // Days whose file on disk is known to be ours to replace: read fine, missing, or written here.
    QSet<QString> m_replaceableDays;
    // Entries already said to be left out ("<day>/<index>"), so that a day read again says it once.
    QSet<QString> m_reportedEntries;
};

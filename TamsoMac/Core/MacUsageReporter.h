#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

#include "TamsoMac/Core/SocialSecondsReporter.h"
#include "cloud/CloudCall.h"
#include "platform/Scheduler.h"

// Reports the time spent in tracked apps and sites to the linked phone account, so that the phone can
// count it. Seconds credited while linked are collected into UTC quarter-hour slots, kept in the user
// defaults across restarts and sent every 300 seconds (the first time 20 seconds after creation).
// A slot is sent again, grown, at every report until a report accepted after its local day has ended
// removes it; slots older than 35 days are dropped unsent.
//
// The slots belong to the account that earned them: when the link ends or changes they are dropped, so
// time earned under one account is never reported under another.
class MacUsageReporter final : public QObject, public SocialSecondsReporter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacUsageReporter)

public:
    static inline const QString storageKey = QStringLiteral("TamsoMac_UsageBuckets");
    static constexpr std::chrono::seconds kFlushInterval {300};
    static constexpr std::chrono::seconds kFirstFlushDelay {20};
    static constexpr qint64 kSlotSeconds = 900;
    static constexpr qint64 kRetentionSeconds = 3'024'000;
    static constexpr int kMaxSlotsPerReport = 120;

    MacUsageReporter();
    ~MacUsageReporter() override;
    static MacUsageReporter *shared();

    // Credits social seconds to the current slot; nothing while no account is linked.
    void add(double seconds) override;
    // The seconds of the slots that begin at or after the start of the current local day.
    double todaySocialSeconds() const;

    // Slot start (seconds since 1970, as decimal text) -> seconds credited in it.
    const QMap<QString, double> &buckets() const { return m_buckets; }
    // The key of the quarter hour that holds a moment.
    static QString slotKey(qint64 secondsSince1970);

private:
    void load();
    void persist();
    void pruneOld();
    void flush();
    void linkChanged();
    static qint64 keyValue(const QString &key);
    static qint64 startOfLocalDay();

    QMap<QString, double> m_buckets;
    bool m_flushing = false;
    // The account the slots were collected under.
    std::optional<QString> m_slotsUid;
    ScheduledTask m_flushTimer;
    ScheduledTask m_firstFlush;
    CloudCall m_report;
};

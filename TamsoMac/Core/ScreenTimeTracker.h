#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

#include "platform/RunningApplication.h"
#include "platform/Scheduler.h"
#include "TamsoMac/Core/IdleDetector.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Models/ActiveSession.h"
#include "TamsoMac/Models/AppUsageEntry.h"

class TabEventWatcher;

// Today's usage: how many seconds each frontmost application and each browser site was in use, and
// how many of them went to tracked (social) apps and sites. Time is credited every 5 seconds while
// the user is not idle, saved to the day's usage file every 30 seconds and when the screens sleep.
// A browser's time is booked twice: to the browser itself and to the site its active tab shows.
//
// Intervals are measured on the monotonic clock, which stands still while the machine sleeps, so a
// night with the lid closed is never credited; the wall clock only gives days and dates.
class ScreenTimeTracker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenTimeTracker)

public:
    static constexpr std::chrono::milliseconds heartbeatInterval {5'000};
    static constexpr std::chrono::milliseconds saveInterval {30'000};
    static constexpr std::chrono::milliseconds tabPollDelay {200};

    ScreenTimeTracker();
    ~ScreenTimeTracker() override;
    static ScreenTimeTracker *shared();

    // The 17 known social and messaging applications; the tracked selection's first-run apps are
    // these without the Slack desktop application.
    static const QSet<QString> &socialAppBundleIds();

    // The day key "yyyy-MM-dd" of today minus the given number of days (a negative number gives a
    // future day).
    static QString dateString(int daysAgo);

    // Published state.
    const QHash<QString, AppUsageEntry> &todayEntries() const { return m_todayEntries; }
    const std::optional<ActiveSession> &activeSession() const { return m_activeSession; }
    double totalSocialSecondsToday() const { return m_totalSocialSecondsToday; }
    // The "web:" entries of todayEntries, kept equal to them.
    const QHash<QString, AppUsageEntry> &todayWebEntries() const { return m_todayWebEntries; }

    // Today's entries, the largest total first.
    QList<AppUsageEntry> todaySorted() const;
    // The tracked seconds of that day as its usage file holds them; none for a day without entries.
    std::optional<double> socialSeconds(int daysAgo);
    // The same for a day given by its key.
    std::optional<double> socialSecondsOf(const QString &day);

    // The frontmost browser's site as last read; none when no site is known.
    const std::optional<QString> &currentBrowserDomain() const { return m_currentBrowserDomain; }
    // Reads the frontmost browser's site now, crediting the previous site up to this moment and
    // telling the blocker when the site changed.
    void pollBrowserTab();

    // Credits the time since the last credit (see the class comment); also run by the timer.
    void heartbeat();
    // Writes today's entries to today's usage file; also run by the timer and at screen sleep.
    void persistToDisk();

    // While a shield covers the screen nothing under it can be used, so none of that time is booked;
    // what is in front counts again from the moment the shield has gone.
    void setCoveredByShield(bool covered);
    bool isCoveredByShield() const { return m_coveredByShield; }

signals:
    void todayEntriesChanged();
    void activeSessionChanged();
    void totalSocialSecondsTodayChanged();
    void todayWebEntriesChanged();

private:
    void loadTodayData();
    void startObserving();
    void startHeartbeat();
    void startPeriodicSave();
    void handleActivation(const RunningApplication &application);
    void handleScreensDidSleep();
    // Ends the day whose entries are held when the calendar day has changed since.
    void rolloverDayIfNeeded();
    void flushBrowserDomain();
    void scheduleTabPoll();
    void addTime(const QString &key, const QString &appName, double seconds, bool isSocial);
    bool isTracked(const QString &key) const;
    bool isBrowser(const QString &bundleId) const;
    // Today's key, recomputed only when the wall clock leaves the day it was computed for.
    QString todayKey();
    void restartSession(const QDateTime &now, std::chrono::milliseconds monotonicNow);

    QHash<QString, AppUsageEntry> m_todayEntries;
    std::optional<ActiveSession> m_activeSession;
    double m_totalSocialSecondsToday = 0.0;
    QHash<QString, AppUsageEntry> m_todayWebEntries;
    bool m_coveredByShield = false;
    IdleDetector m_idleDetector;
    UsageStore m_usageStore;
    TabEventWatcher *m_tabWatcher = nullptr;
    ScheduledTask m_heartbeatTimer;
    ScheduledTask m_saveTimer;
    ScheduledTask m_pendingTabPoll;
    std::optional<QString> m_currentBrowserDomain;
    QDateTime m_lastBrowserDomainSwitch;

    // Monotonic readings behind startedAt and lastBrowserDomainSwitch: what intervals are measured on.
    std::chrono::milliseconds m_sessionStartedMonotonic {0};
    std::chrono::milliseconds m_lastBrowserDomainSwitchMonotonic {0};

    // The day whose entries todayEntries holds (and whose file it was loaded from).
    QString m_heldDay;
    QString m_todayKey;
    qint64 m_todayStartsAt = 0;
    qint64 m_tomorrowStartsAt = 0;
};

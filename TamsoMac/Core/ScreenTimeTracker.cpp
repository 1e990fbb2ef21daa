#include "TamsoMac/Core/ScreenTimeTracker.h"

#include <algorithm>
#include <cmath>

#include "TamsoMac/Core/BlockedSiteHandler.h"
#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/BrowserURLReader.h"
#include "TamsoMac/Core/ShieldStayChecker.h"
#include "TamsoMac/Core/SocialSecondsReporter.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/TabEventWatcher.h"
#include "TamsoMac/Helpers/DayKey.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/Workspace.h"

namespace {

// A usage file is outside input: a total that is not a finite, non-negative number counts as nothing,
// so it can never turn a day's figure (and the tokens worked out from it) into nonsense.
double countableSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

double secondsBetween(std::chrono::milliseconds from, std::chrono::milliseconds to)
{
    return static_cast<double>((to - from).count()) / 1000.0;
}

QImage iconImage(const QIcon &icon)
{
    if (icon.isNull())
        return {};
    return icon.pixmap(QSize(64, 64)).toImage();
}

} // namespace

ScreenTimeTracker::ScreenTimeTracker()
    : m_tabWatcher(new TabEventWatcher(this))
{
    m_lastBrowserDomainSwitch = Clock::current().now();
    m_lastBrowserDomainSwitchMonotonic = Clock::current().monotonic();
    loadTodayData();
    startObserving();
    startHeartbeat();
    startPeriodicSave();
    m_tabWatcher->onEvent = [this] { scheduleTabPoll(); };
    // The browser in front is watched from the start, but no interval is opened: nothing is credited
    // before the user first switches applications.
    const auto front = Platform::workspace().frontmostApplication();
    if (front && isBrowser(front->bundleId))
        m_tabWatcher->watch(front->processId);
}

ScreenTimeTracker::~ScreenTimeTracker() = default;

ScreenTimeTracker *ScreenTimeTracker::shared()
{
    return SharedInstances::get<ScreenTimeTracker>();
}

const QSet<QString> &ScreenTimeTracker::socialAppBundleIds()
{
    static const QSet<QString> ids {
        QStringLiteral("com.facebook.Facebook"),     QStringLiteral("com.atebits.Tweetie2"),
        QStringLiteral("com.twitter.twitter-mac"),   QStringLiteral("com.hnc.Discord"),
        QStringLiteral("ru.keepcoder.Telegram"),     QStringLiteral("com.hammerandchisel.discord"),
        QStringLiteral("com.instagram.Instagram"),   QStringLiteral("com.reddit.Reddit"),
        QStringLiteral("com.zhiliaoapp.musically"),  QStringLiteral("com.tiktok.live.macOS"),
        QStringLiteral("com.snapchat.Snapchat"),     QStringLiteral("com.pinterest.Pinterest"),
        QStringLiteral("com.linkedin.LinkedIn"),     QStringLiteral("com.facebook.Messenger"),
        QStringLiteral("net.whatsapp.WhatsApp"),     QStringLiteral("com.vk.vkclient"),
        QStringLiteral("com.tinyspeck.slackmacgap"),
    };
    return ids;
}

QString ScreenTimeTracker::dateString(int daysAgo)
{
    return DayKey::daysAgo(daysAgo);
}

QList<AppUsageEntry> ScreenTimeTracker::todaySorted() const
{
    QList<AppUsageEntry> entries = m_todayEntries.values();
    std::sort(entries.begin(), entries.end(),
              [](const AppUsageEntry &a, const AppUsageEntry &b) { return a.totalSeconds > b.totalSeconds; });
    return entries;
}

std::optional<double> ScreenTimeTracker::socialSeconds(int daysAgo)
{
    return socialSecondsOf(dateString(daysAgo));
}

std::optional<double> ScreenTimeTracker::socialSecondsOf(const QString &day)
{
    const QList<AppUsageEntry> entries = m_usageStore.load(day);
    if (entries.isEmpty())
        return std::nullopt;
    double total = 0.0;
    for (const AppUsageEntry &entry : entries) {
        if (isTracked(entry.bundleId))
            total += countableSeconds(entry.totalSeconds);
    }
    return total;
}

void ScreenTimeTracker::loadTodayData()
{
    m_heldDay = todayKey();
    for (const AppUsageEntry &entry : m_usageStore.load(m_heldDay)) {
        m_todayEntries.insert(entry.bundleId, entry);
        if (entry.bundleId.startsWith(kWebKeyPrefix))
            m_todayWebEntries.insert(entry.bundleId, entry);
        if (isTracked(entry.bundleId))
            m_totalSocialSecondsToday += countableSeconds(entry.totalSeconds);
    }
}

void ScreenTimeTracker::startObserving()
{
    Workspace &workspace = Platform::workspace();
    connect(&workspace, &Workspace::applicationActivated, this,
            [this](const RunningApplication &application) { handleActivation(application); });
    connect(&workspace, &Workspace::screensDidSleep, this, [this] { handleScreensDidSleep(); });
}

void ScreenTimeTracker::startHeartbeat()
{
    m_heartbeatTimer = Scheduler::current().every(heartbeatInterval, this, [this] { heartbeat(); });
}

void ScreenTimeTracker::startPeriodicSave()
{
    m_saveTimer = Scheduler::current().every(saveInterval, this, [this] { persistToDisk(); });
}

void ScreenTimeTracker::heartbeat()
{
    rolloverDayIfNeeded();

    const QDateTime now = Clock::current().now();
    const auto monotonicNow = Clock::current().monotonic();
    const bool idle = m_idleDetector.secondsSinceLastInput() >= m_idleDetector.idleThreshold();
    if (idle || m_coveredByShield) {
        // The user is away, or a shield hides what is in front: the time since the last heartbeat is
        // dropped, for the app and the site.
        if (m_activeSession)
            restartSession(now, monotonicNow);
        m_lastBrowserDomainSwitch = now;
        m_lastBrowserDomainSwitchMonotonic = monotonicNow;
        // A site's shield stays only while the tab shows the site, so the tab is still read.
        if (!idle && m_activeSession && isBrowser(m_activeSession->bundleId))
            pollBrowserTab();
        return;
    }
    if (!m_activeSession)
        return;

    const double elapsed = secondsBetween(m_sessionStartedMonotonic, monotonicNow);
    // Under a second carries over to the next heartbeat.
    if (elapsed >= 1.0) {
        const QString bundleId = m_activeSession->bundleId;
        addTime(bundleId, m_activeSession->appName, elapsed, isTracked(bundleId));
        restartSession(now, monotonicNow);
    }
    if (isBrowser(m_activeSession->bundleId)) {
        pollBrowserTab();
        flushBrowserDomain();
    }
}

void ScreenTimeTracker::handleActivation(const RunningApplication &application)
{
    if (application.bundleId.isEmpty())
        return;
    const QString name = application.localizedName.isEmpty() ? application.bundleId : application.localizedName;

    heartbeat();

    const QDateTime now = Clock::current().now();
    const auto monotonicNow = Clock::current().monotonic();
    m_activeSession = ActiveSession {application.bundleId, name, now, iconImage(application.icon)};
    m_sessionStartedMonotonic = monotonicNow;
    emit activeSessionChanged();

    flushBrowserDomain();
    m_currentBrowserDomain.reset();
    m_lastBrowserDomainSwitch = now;
    m_lastBrowserDomainSwitchMonotonic = monotonicNow;

    if (isBrowser(application.bundleId)) {
        m_tabWatcher->watch(application.processId);
        scheduleTabPoll();
    } else {
        m_tabWatcher->stop();
    }
}

void ScreenTimeTracker::handleScreensDidSleep()
{
    heartbeat();
    persistToDisk();
}

void ScreenTimeTracker::setCoveredByShield(bool covered)
{
    if (m_coveredByShield == covered)
        return;
    if (covered)
        heartbeat();
    m_coveredByShield = covered;
    if (covered)
        return;
    const QDateTime now = Clock::current().now();
    const auto monotonicNow = Clock::current().monotonic();
    if (m_activeSession)
        restartSession(now, monotonicNow);
    m_lastBrowserDomainSwitch = now;
    m_lastBrowserDomainSwitchMonotonic = monotonicNow;
}

void ScreenTimeTracker::persistToDisk()
{
    // Yesterday's entries go to yesterday's file, never into today's.
    rolloverDayIfNeeded();
    m_usageStore.save(m_todayEntries.values(), todayKey());
}

void ScreenTimeTracker::rolloverDayIfNeeded()
{
    if (m_heldDay == todayKey())
        return;
    if (!m_todayEntries.isEmpty())
        m_usageStore.save(m_todayEntries.values(), m_heldDay);
    // The open interval and the current site stay: an interval across midnight goes to the new day.
    m_todayEntries.clear();
    m_todayWebEntries.clear();
    m_totalSocialSecondsToday = 0.0;
    // The day reached may have a file already (the clock was set back, or forward to a day used
    // before): the day goes on from it, as at start, instead of the next save replacing it.
    loadTodayData();
    emit todayEntriesChanged();
    emit todayWebEntriesChanged();
    emit totalSocialSecondsTodayChanged();
}

void ScreenTimeTracker::flushBrowserDomain()
{
    if (!m_currentBrowserDomain)
        return;
    const auto monotonicNow = Clock::current().monotonic();
    if (m_coveredByShield) {
        m_lastBrowserDomainSwitch = Clock::current().now();
        m_lastBrowserDomainSwitchMonotonic = monotonicNow;
        return;
    }
    const double seconds = secondsBetween(m_lastBrowserDomainSwitchMonotonic, monotonicNow);
    if (seconds < 1.0)
        return;
    const QString key = kWebKeyPrefix + *m_currentBrowserDomain;
    addTime(key, *m_currentBrowserDomain, seconds, isTracked(key));
    m_lastBrowserDomainSwitch = Clock::current().now();
    m_lastBrowserDomainSwitchMonotonic = monotonicNow;
}

void ScreenTimeTracker::pollBrowserTab()
{
    if (!m_activeSession || !isBrowser(m_activeSession->bundleId))
        return;
    const QString bundleId = m_activeSession->bundleId;

    std::optional<QString> site;
    const auto url = BrowserURLReader::shared()->activeTabURL(bundleId);
    const auto host = url ? BrowserURLReader::host(*url) : std::nullopt;
    if (host) {
        const QSet<QString> bases
            = SocialSelection::shared()->domains() + BlockedSiteHandler::current().allBlockedDomains();
        site = BrowserURLReader::canonicalDomain(*host, bases);
    } else if (const auto title = BrowserTracker::getActiveWindowTitle()) {
        site = BrowserTracker::extractSite(*title, bundleId);
    }

    if (site) {
        if (m_currentBrowserDomain == site)
            return;
        flushBrowserDomain();
        m_currentBrowserDomain = site;
        m_lastBrowserDomainSwitch = Clock::current().now();
        m_lastBrowserDomainSwitchMonotonic = Clock::current().monotonic();
        BlockedSiteHandler::current().handleBlockedDomain(*site, bundleId);
    } else if (m_currentBrowserDomain) {
        // No site: the current one's period ends here; the next site found starts afresh.
        flushBrowserDomain();
        m_currentBrowserDomain.reset();
    }
}

void ScreenTimeTracker::scheduleTabPoll()
{
    m_pendingTabPoll.cancel();
    m_pendingTabPoll = Scheduler::current().after(tabPollDelay, this, [this] {
        pollBrowserTab();
        ShieldStayChecker::current().checkStayCondition();
    });
}

void ScreenTimeTracker::addTime(const QString &key, const QString &appName, double seconds, bool isSocial)
{
    // A site read between midnight and the next heartbeat must not mix two days in one map.
    rolloverDayIfNeeded();

    // No entry of one day holds more than the day has (a clock set back repeats a day): what would go
    // beyond it is not use, and a file holding it would be refused.
    auto entry = m_todayEntries.find(key);
    if (entry == m_todayEntries.end())
        entry = m_todayEntries.insert(key, AppUsageEntry {key, appName, 0.0, todayKey()});
    const double dayLength = UsageStore::secondsIn(m_heldDay).value_or(86400.0);
    seconds = std::max(0.0, std::min(dayLength - entry->totalSeconds, seconds));
    entry->totalSeconds += seconds;
    if (key.startsWith(kWebKeyPrefix)) {
        m_todayWebEntries.insert(key, *entry);
        emit todayWebEntriesChanged();
    }
    emit todayEntriesChanged();

    if (isSocial) {
        m_totalSocialSecondsToday += seconds;
        emit totalSocialSecondsTodayChanged();
        SocialSecondsReporter::current().add(seconds);
    }
}

bool ScreenTimeTracker::isTracked(const QString &key) const
{
    const SocialSelection *selection = SocialSelection::shared();
    if (key.startsWith(kWebKeyPrefix))
        return selection->domains().contains(key.mid(kWebKeyPrefix.size()));
    return selection->bundleIds().contains(key);
}

bool ScreenTimeTracker::isBrowser(const QString &bundleId) const
{
    return BrowserTracker::browserBundleIds().contains(bundleId);
}

QString ScreenTimeTracker::todayKey()
{
    const qint64 now = Clock::current().now().toMSecsSinceEpoch();
    if (m_todayKey.isEmpty() || now < m_todayStartsAt || now >= m_tomorrowStartsAt) {
        const QDate today = QDateTime::fromMSecsSinceEpoch(now).toLocalTime().date();
        m_todayKey = DayKey::fromDate(today);
        m_todayStartsAt = today.startOfDay().toMSecsSinceEpoch();
        m_tomorrowStartsAt = today.addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    return m_todayKey;
}

void ScreenTimeTracker::restartSession(const QDateTime &now, std::chrono::milliseconds monotonicNow)
{
    m_activeSession->startedAt = now;
    m_sessionStartedMonotonic = monotonicNow;
    emit activeSessionChanged();
}

// The blocking decisions: whether the app or site in front may be used now, and when not, the shield
// with its stay checks, the paid unlock and the quit or close-tab action. Also the installed
// applications for the app pickers.

#include "TamsoMac/Core/AppBlocker.h"

#include <QPointer>

#include <algorithm>

#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/BrowserURLReader.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Models/AppUsageEntry.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/Workspace.h"

namespace {

bool unlockIsLive(const QHash<QString, SoftUnlockEntry> &unlocks, const QString &key, const QDateTime &now)
{
    const auto unlock = unlocks.constFind(key);
    return unlock != unlocks.constEnd() && unlock->expiresAt > now;
}

} // namespace

void AppBlocker::startObserving()
{
    Workspace &workspace = Platform::workspace();
    connect(&workspace, &Workspace::applicationLaunched, this, &AppBlocker::handleAppEvent);
    connect(&workspace, &Workspace::applicationActivated, this, &AppBlocker::handleAppEvent);
    // A request made while another shield was up is dropped; what is in front gets its own shield
    // once that one has gone.
    connect(ShieldWindowManager::shared(), &ShieldWindowManager::frontNeedsRecheck, this, &AppBlocker::recheckFront);
    // Time behind a shield is not the user's: the app under it cannot be used, so the tracker books
    // nothing while one is up.
    connect(ShieldWindowManager::shared(), &ShieldWindowManager::isShowingChanged, this, [] {
        if (SharedInstances::exists<ScreenTimeTracker>())
            ScreenTimeTracker::shared()->setCoveredByShield(ShieldWindowManager::shared()->isShowing());
    });
}

bool AppBlocker::isAppBlocked(const QString &bundleId) const
{
    const QDateTime now = Clock::current().now();
    switch (m_currentMode) {
    case FocusMode::awareness:
        return false;
    case FocusMode::soft:
        return m_softConfig.blockedBundleIds.contains(bundleId) && !unlockIsLive(m_softUnlocks, bundleId, now);
    case FocusMode::hard:
        // The session's own list and times only: the soft settings and paid unlocks do not count.
        return m_hardSession && m_hardSession->startDate <= now && now < m_hardSession->endDate
            && m_hardSession->blockedBundleIds.contains(bundleId);
    }
    return false;
}

bool AppBlocker::isDomainBlocked(const QString &domain) const
{
    switch (m_currentMode) {
    case FocusMode::awareness:
        return false;
    case FocusMode::soft:
        if (unlockIsLive(m_softUnlocks, kWebKeyPrefix + domain, Clock::current().now()))
            return false;
        return m_softConfig.allBlockedDomains().contains(domain);
    case FocusMode::hard:
        // For as long as the mode is hard, whatever the session's times say.
        return m_softConfig.allBlockedDomains().contains(domain);
    }
    return false;
}

void AppBlocker::countBlockedAttempt()
{
    ++m_blockedAttempts;
    emit blockedAttemptsChanged();
    emit changed();
}

void AppBlocker::handleAppEvent(const RunningApplication &application)
{
    const QString bundleId = application.bundleId;
    if (bundleId.isEmpty() || !isAppBlocked(bundleId))
        return;
    if (isQuitting(application))
        return;
    countBlockedAttempt();

    QPointer<AppBlocker> self(this);
    const std::optional<QString> localizedName
        = application.localizedName.isEmpty() ? std::nullopt : std::optional<QString>(application.localizedName);
    requestShield(
        appDisplayName(bundleId, localizedName), application.icon, false,
        [self, bundleId] {
            if (!self)
                return false;
            const auto front = Platform::workspace().frontmostApplication();
            return front && front->bundleId == bundleId && self->isAppBlocked(bundleId);
        },
        [self, bundleId] {
            if (self)
                self->softUnlock(bundleId);
        },
        [self, application] {
            if (self)
                self->quitBlockedApplication(application);
        });
}

void AppBlocker::recheckFront()
{
    const std::optional<RunningApplication> front = Platform::workspace().frontmostApplication();
    if (!front)
        return;
    handleAppEvent(*front);
    if (!ShieldWindowManager::shared()->isShowing())
        shieldSiteInFront(*front, std::nullopt);
}

void AppBlocker::shieldSiteInFront(const RunningApplication &front, const std::optional<QString> &onlyDomain)
{
    if (!BrowserTracker::browserBundleIds().contains(front.bundleId) || !SharedInstances::exists<ScreenTimeTracker>())
        return;
    ScreenTimeTracker *tracker = ScreenTimeTracker::shared();
    // Only while the tracker follows this very browser; otherwise the site it reads is not the one in front.
    const std::optional<ActiveSession> &session = tracker->activeSession();
    if (!session || session->bundleId != front.bundleId)
        return;
    const std::optional<QString> before = tracker->currentBrowserDomain();
    tracker->pollBrowserTab();
    // A site that changed with this reading has gone to the site trigger already.
    const std::optional<QString> &site = tracker->currentBrowserDomain();
    if (site && site == before && (!onlyDomain || *site == *onlyDomain))
        handleBlockedDomain(*site, front.bundleId);
}

bool AppBlocker::isQuitting(const RunningApplication &application)
{
    const auto grace = m_quitGrace.find(application.bundleId);
    if (grace == m_quitGrace.end())
        return false;
    // The grace lets a quitting app close in peace; it ends as soon as none of the processes asked to
    // end still runs, so the app started again is shielded at once, and a new process never has it.
    QSet<ProcessId> stillRunning;
    for (const RunningApplication &running : Platform::workspace().runningApplications()) {
        if (running.bundleId == application.bundleId && grace->processIds.contains(running.processId))
            stillRunning.insert(running.processId);
    }
    if (stillRunning.isEmpty() || !(Clock::current().now() < grace->until)) {
        m_quitGrace.erase(grace);
        return false;
    }
    grace->processIds = stillRunning;
    return stillRunning.contains(application.processId);
}

void AppBlocker::quitBlockedApplication(const RunningApplication &application)
{
    // Only the very process the shield was raised for: its id may meanwhile belong to another
    // program. The platform checks the process's identity and owner once more before it acts.
    Workspace &workspace = Platform::workspace();
    const QList<RunningApplication> running = workspace.runningApplications();
    const auto same = std::find_if(running.cbegin(), running.cend(), [&](const RunningApplication &candidate) {
        return candidate.processId == application.processId && candidate.bundleId == application.bundleId;
    });
    if (same == running.cend())
        return;
    // The process is closing from here on: its own events raise no shield while it does.
    m_quitGrace.insert(application.bundleId,
                       QuitGrace {Clock::current().now().addSecs(quitGraceSeconds), {application.processId}});
    workspace.terminate(*same);
}

void AppBlocker::handleBlockedDomain(const QString &domain, const QString &browserBundleId)
{
    if (!isDomainBlocked(domain))
        return;
    countBlockedAttempt();

    QPointer<AppBlocker> self(this);
    requestShield(
        domain, Symbol::icon(QStringLiteral("globe"), Qt::white), true,
        [self, domain, browserBundleId] {
            if (!self)
                return false;
            const auto front = Platform::workspace().frontmostApplication();
            if (!front || front->bundleId != browserBundleId)
                return false;
            ScreenTimeTracker *tracker = ScreenTimeTracker::shared();
            tracker->pollBrowserTab();
            return tracker->currentBrowserDomain() == domain && self->isDomainBlocked(domain);
        },
        [self, domain] {
            if (self)
                self->softUnlock(kWebKeyPrefix + domain);
        },
        [browserBundleId] { BrowserURLReader::shared()->closeActiveTab(browserBundleId); });

    if (m_currentMode == FocusMode::hard) {
        // The tab goes by itself a little later, unless the user has moved on or the shield is gone;
        // also when the request was dropped because a shield was already up.
        Scheduler::current().after(hardTabCloseDelay, this, [domain, browserBundleId] {
            const ShieldWindowManager *shield = ShieldWindowManager::shared();
            if (shield->isShowing() && shield->hasStayCondition()
                && ScreenTimeTracker::shared()->currentBrowserDomain() == domain)
                BrowserURLReader::shared()->closeActiveTab(browserBundleId);
        });
    }
}

void AppBlocker::requestShield(const QString &name, const QIcon &icon, bool isWebBlock,
                               std::function<bool()> shouldStay, std::function<void()> onUnlock,
                               std::function<void()> onDismiss)
{
    // The figures of this moment; the price and count as they stand after midnight's roll-over, so
    // the first unlock of a new day shows the base price.
    const SoftBlockConfig config = rolledOver(m_softConfig);
    const QString remaining = m_hardSession ? m_hardSession->remainingFormatted() : QString();
    ShieldWindowManager::shared()->showShield(
        name, icon, remaining, m_currentMode, m_currentMode == FocusMode::soft ? config.nextOpenCost() : 0,
        config.windowMinutes, config.openCount, effectiveBalance(), isBalanceSyncing(), isWebBlock,
        std::move(shouldStay), std::move(onUnlock), std::move(onDismiss));
}

QList<InstalledApplication> AppBlocker::installedApps()
{
    // By the lower-cased name compared as Unicode text (composed form, code point by code point),
    // whatever the user's locale; equal names keep the order they were found in.
    struct Keyed
    {
        QList<uint> key;
        InstalledApplication app;
    };
    QList<Keyed> keyed;
    for (const InstalledApplication &app : Platform::workspace().installedApplications())
        keyed.append({app.name.toLower().normalized(QString::NormalizationForm_C).toUcs4(), app});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    QList<InstalledApplication> apps;
    apps.reserve(keyed.size());
    for (Keyed &entry : keyed)
        apps.append(std::move(entry.app));
    return apps;
}

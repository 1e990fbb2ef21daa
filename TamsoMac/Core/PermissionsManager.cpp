#include "TamsoMac/Core/PermissionsManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/BrowserURLReader.h"
#include "platform/Accessibility.h"
#include "platform/BrowserScripting.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

QThreadPool *PermissionsManager::questionThreads()
{
    static QThreadPool *pool = new QThreadPool(QCoreApplication::instance());
    return pool;
}

QStringList PermissionsManager::scriptableBrowserIds()
{
    QStringList ids;
    for (const QString &id : BrowserTracker::browserBundleIds()) {
        if (BrowserURLReader::safariLike().contains(id) || BrowserURLReader::chromiumLike().contains(id)
            || BrowserURLReader::firefoxLike().contains(id))
            ids.append(id);
    }
    ids.sort();
    return ids;
}

PermissionsManager::PermissionsManager(QStringList supportedBrowserIds, QObject *parent)
    : QObject(parent)
    , m_supportedBrowserIds(std::move(supportedBrowserIds))
{
    // Looking applications up means reading entries, searching programs and loading icons: done once,
    // and again only when the installed set may have changed.
    connect(&Platform::workspace(), &Workspace::installedApplicationsChanged, this, [this] { m_installedIds.reset(); });
    discoverBrowsers();
    refresh();
}

PermissionsManager::~PermissionsManager()
{
    stopPolling();
}

bool PermissionsManager::allGranted() const
{
    return m_accessibilityGranted && std::all_of(m_browsers.begin(), m_browsers.end(), [](const BrowserPermission &b) {
        return b.status == AutomationStatus::granted;
    });
}

QSet<QString> PermissionsManager::installedScriptableBrowserIds() const
{
    QSet<QString> ids;
    for (const QString &id : m_supportedBrowserIds) {
        if (Platform::workspace().installedApplication(id))
            ids.insert(id);
    }
    return ids;
}

QSet<QString> PermissionsManager::listedIds() const
{
    QSet<QString> ids;
    for (const BrowserPermission &browser : m_browsers)
        ids.insert(browser.bundleId);
    return ids;
}

BrowserScripting::Permission PermissionsManager::automationStatus(const QString &bundleId, bool askIfNeeded)
{
    return Platform::browserScripting().automationPermission(bundleId, askIfNeeded);
}

PermissionsManager::AutomationStatus PermissionsManager::statusOf(BrowserScripting::Permission permission)
{
    switch (permission) {
    case BrowserScripting::Permission::Granted:
        return AutomationStatus::granted;
    case BrowserScripting::Permission::Denied:
        return AutomationStatus::denied;
    case BrowserScripting::Permission::NotDetermined:
    case BrowserScripting::Permission::RestartRequired:
        break;
    }
    return AutomationStatus::notDetermined;
}

void PermissionsManager::discoverBrowsers()
{
    QList<BrowserPermission> found;
    for (const QString &id : m_supportedBrowserIds) {
        const std::optional<InstalledApplication> application = Platform::workspace().installedApplication(id);
        if (!application)
            continue;
        QString name = application->name;
        name.remove(QStringLiteral(".app"));
        if (name.isEmpty())
            name = QFileInfo(application->path).completeBaseName();
        found.append({ id, name, application->icon, AutomationStatus::notDetermined });
    }
    std::stable_sort(found.begin(), found.end(),
        [](const BrowserPermission &a, const BrowserPermission &b) { return a.name.toLower() < b.name.toLower(); });
    m_browsers = found;
    m_installedIds = listedIds();
    emit browsersChanged();
}

void PermissionsManager::refresh()
{
    const bool trusted = Platform::accessibility().isProcessTrusted();
    if (trusted != m_accessibilityGranted) {
        m_accessibilityGranted = trusted;
        emit accessibilityGrantedChanged();
    }

    if (!m_installedIds) {
        m_installedIds = installedScriptableBrowserIds();
        if (*m_installedIds != listedIds())
            discoverBrowsers();
    }

    for (BrowserPermission &browser : m_browsers) {
        const BrowserScripting::Permission permission = automationStatus(browser.bundleId, false);
        browser.status = statusOf(permission);
        browser.restartRequired = permission == BrowserScripting::Permission::RestartRequired;
        emit browsersChanged();
    }
}

void PermissionsManager::startPolling()
{
    refresh();
    m_pollTimer.cancel();
    m_pollTimer = Scheduler::current().every(kPollInterval, this, [this] { refresh(); });
}

void PermissionsManager::stopPolling()
{
    m_pollTimer.cancel();
    m_pollTimer = {};
}

void PermissionsManager::requestAccessibility()
{
    Platform::accessibility().requestTrust();
    Platform::workspace().openSettingsPane(Workspace::SettingsPane::Accessibility);
}

void PermissionsManager::requestAutomation(const QString &bundleId)
{
    // A refusal is the user's to undo in the desktop's settings; a desktop without such a page gets
    // the question again instead, or the user could never change their mind here.
    if (automationStatus(bundleId, false) == BrowserScripting::Permission::Denied
        && Platform::workspace().openSettingsPane(Workspace::SettingsPane::Automation))
        return;
    // A desktop that does not ask the browser itself asks without starting it.
    if (!Platform::browserScripting().needsBrowserRunningToAsk()) {
        askInBackground(bundleId);
        return;
    }
    const QList<RunningApplication> running = Platform::workspace().runningApplications();
    if (std::any_of(running.begin(), running.end(),
            [&bundleId](const RunningApplication &a) { return a.bundleId == bundleId; })) {
        askInBackground(bundleId);
        return;
    }
    const std::optional<InstalledApplication> application = Platform::workspace().installedApplication(bundleId);
    if (!application)
        return;
    // The browser has to run to be asked about; it opens behind us and gets a moment to start.
    Platform::workspace().openApplication(*application, false, this, [this, bundleId](bool) {
        Scheduler::current().after(kOpenDelay, this, [this, bundleId] { askInBackground(bundleId); });
    });
}

void PermissionsManager::askInBackground(const QString &bundleId)
{
    // The desktop may wait for the user's answer here, so the question is asked off the main thread.
    QPointer<PermissionsManager> self(this);
    questionThreads()->start([self, bundleId] {
        automationStatus(bundleId, true);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->refresh();
            },
            Qt::QueuedConnection);
    });
}

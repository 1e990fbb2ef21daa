#include "TamsoMac/Core/PermissionsManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

#include "platform/Accessibility.h"
#include "platform/BrowserScripting.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

QStringList PermissionsManager::scriptableBrowserIds()
{
    // Linux browsers take no scripts: there is nothing to ask for.
    return {};
}

PermissionsManager::PermissionsManager(QStringList supportedBrowserIds, QObject *parent)
    : QObject(parent)
    , m_supportedBrowserIds(std::move(supportedBrowserIds))
{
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

PermissionsManager::AutomationStatus PermissionsManager::automationStatus(const QString &bundleId, bool askIfNeeded)
{
    switch (Platform::browserScripting().automationPermission(bundleId, askIfNeeded)) {
    case BrowserScripting::Permission::Granted:
        return AutomationStatus::granted;
    case BrowserScripting::Permission::Denied:
        return AutomationStatus::denied;
    case BrowserScripting::Permission::NotDetermined:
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
    emit browsersChanged();
}

void PermissionsManager::refresh()
{
    const bool trusted = Platform::accessibility().isProcessTrusted();
    if (trusted != m_accessibilityGranted) {
        m_accessibilityGranted = trusted;
        emit accessibilityGrantedChanged();
    }

    QSet<QString> listed;
    for (const BrowserPermission &browser : std::as_const(m_browsers))
        listed.insert(browser.bundleId);
    if (installedScriptableBrowserIds() != listed)
        discoverBrowsers();

    for (BrowserPermission &browser : m_browsers) {
        browser.status = automationStatus(browser.bundleId, false);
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
    if (automationStatus(bundleId, false) == AutomationStatus::denied) {
        Platform::workspace().openSettingsPane(Workspace::SettingsPane::Automation);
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
    QThreadPool::globalInstance()->start([self, bundleId] {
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

#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include "platform/BrowserScripting.h"
#include "platform/Scheduler.h"

class QThreadPool;

// What the permission screens show: whether the desktop lets us read other applications' windows,
// and, for each installed browser whose address is read, whether we may read it. Each permissions view
// owns one, polls it while it is shown, and asks it for what is missing.
//
// On Linux those browsers are the Chromium- and Firefox-family ones, which publish their address on
// the desktop's accessibility bus; their consent is the desktop's accessibility switch.
class PermissionsManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PermissionsManager)

public:
    enum class AutomationStatus { granted, denied, notDetermined };

    struct BrowserPermission
    {
        QString bundleId;
        QString name;
        QIcon icon;
        AutomationStatus status = AutomationStatus::notDetermined;
        // The consent is given, but the browser has been running since before and takes it up only
        // when it is restarted: the row asks for that ("restart <browser> to finish"). The status
        // stays notDetermined until then.
        bool restartRequired = false;
    };

    static constexpr std::chrono::milliseconds kPollInterval { 1000 };
    // How long a browser opened in the background gets before it is asked.
    static constexpr std::chrono::milliseconds kOpenDelay { 1500 };

    // The browsers whose active tab's address is read: the Safari, Chromium and Firefox families.
    static QStringList scriptableBrowserIds();
    // The threads the desktop is asked on, apart from Qt's global pool: the painter waits for that
    // pool's thread on every large fill, and a question that waits for the user there would stop the
    // windows from painting.
    static QThreadPool *questionThreads();

    // Reads every state once. The supported browsers default to the scriptable ones.
    explicit PermissionsManager(QStringList supportedBrowserIds = scriptableBrowserIds(), QObject *parent = nullptr);
    ~PermissionsManager() override;

    bool accessibilityGranted() const { return m_accessibilityGranted; }
    // Installed supported browsers, ordered by lower-cased name.
    const QList<BrowserPermission> &browsers() const { return m_browsers; }
    // Window access and every listed browser granted (no browser listed counts as all granted).
    bool allGranted() const;

    // Reads every state again without asking the user; the list of browsers is rebuilt only when the
    // installed applications have changed since it was made.
    void refresh();
    // Refreshes now and every second until stopPolling(); a second start keeps one timer.
    void startPolling();
    void stopPolling();
    bool isPolling() const { return m_pollTimer.isActive(); }

    // Asks the desktop for window access, then opens its settings page where it has one.
    void requestAccessibility();
    // Asks for the right to read the browser; opens the settings page when it was refused before (or,
    // on a desktop without one, asks again).
    void requestAutomation(const QString &bundleId);

signals:
    void accessibilityGrantedChanged();
    // Emitted at every store into the list, changed or not.
    void browsersChanged();

private:
    void discoverBrowsers();
    QSet<QString> installedScriptableBrowserIds() const;
    QSet<QString> listedIds() const;
    static BrowserScripting::Permission automationStatus(const QString &bundleId, bool askIfNeeded);
    static AutomationStatus statusOf(BrowserScripting::Permission permission);
    void askInBackground(const QString &bundleId);

    QStringList m_supportedBrowserIds;
    bool m_accessibilityGranted = false;
    QList<BrowserPermission> m_browsers;
    // The supported browsers installed, as last looked up; none once the installed set may have changed.
    std::optional<QSet<QString>> m_installedIds;
    ScheduledTask m_pollTimer;
};

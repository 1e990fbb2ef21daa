#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>

#include "platform/Scheduler.h"

// What the permission screens show: whether the desktop lets us read other applications' windows,
// and, for each installed browser that takes scripts, whether we may script it. Each permissions view
// owns one, polls it while it is shown, and asks it for what is missing.
//
// No Linux browser takes scripts, so on Linux the browser list stays empty and everything hangs on
// the window access alone.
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
    };

    static constexpr std::chrono::milliseconds kPollInterval { 1000 };
    // How long a browser opened in the background gets before it is asked.
    static constexpr std::chrono::milliseconds kOpenDelay { 1500 };

    // The browsers that take scripts on this platform (none on Linux).
    static QStringList scriptableBrowserIds();

    // Reads every state once. The supported browsers default to this platform's scriptable ones.
    explicit PermissionsManager(QStringList supportedBrowserIds = scriptableBrowserIds(), QObject *parent = nullptr);
    ~PermissionsManager() override;

    bool accessibilityGranted() const { return m_accessibilityGranted; }
    // Installed supported browsers, ordered by lower-cased name.
    const QList<BrowserPermission> &browsers() const { return m_browsers; }
    // Window access and every listed browser granted (no browser listed counts as all granted).
    bool allGranted() const;

    // Reads every state again without asking the user.
    void refresh();
    // Refreshes now and every second until stopPolling(); a second start keeps one timer.
    void startPolling();
    void stopPolling();
    bool isPolling() const { return m_pollTimer.isActive(); }

    // Asks the desktop for window access, then opens its settings page where it has one.
    void requestAccessibility();
    // Asks for the right to script the browser; opens the settings page when it was refused before.
    void requestAutomation(const QString &bundleId);

signals:
    void accessibilityGrantedChanged();
    // Emitted at every store into the list, changed or not.
    void browsersChanged();

private:
    void discoverBrowsers();
    QSet<QString> installedScriptableBrowserIds() const;
    static AutomationStatus automationStatus(const QString &bundleId, bool askIfNeeded);
    void askInBackground(const QString &bundleId);

    QStringList m_supportedBrowserIds;
    bool m_accessibilityGranted = false;
    QList<BrowserPermission> m_browsers;
    ScheduledTask m_pollTimer;
};

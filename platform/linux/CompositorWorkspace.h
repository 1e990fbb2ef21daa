#pragma once

#include <QHash>
#include <QSet>

#include <optional>

#include "platform/Workspace.h"
#include "platform/linux/AppIdentity.h"
#include "platform/linux/FrontApplication.h"

class CompositorWindows;
class DesktopEntryIndex;

// The workspace of a Wayland compositor: applications are its windows (Wayland and XWayland ones), as
// its window list tells them, named by their app id through the desktop entries and the alias table.
// What has nothing to do with windows (installed applications, opening addresses and applications,
// sleep and wake) is the desktop's, answered by `desktop`.
class CompositorWorkspace final : public Workspace
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompositorWorkspace)

public:
    CompositorWorkspace(CompositorWindows *windows, DesktopEntryIndex *index, Workspace *desktop,
                        QObject *parent = nullptr);
    ~CompositorWorkspace() override;

    std::optional<RunningApplication> frontmostApplication() const override;
    QList<RunningApplication> runningApplications() const override;
    bool hide(const RunningApplication &application) override;
    bool terminate(const RunningApplication &application) override;
    QList<InstalledApplication> installedApplications() const override;
    std::optional<InstalledApplication> installedApplication(const QString &bundleId) const override;
    bool openUrl(const QUrl &url) override;
    void openApplication(const InstalledApplication &app, bool activate, const QObject *context,
                         OpenCompletion completion) override;
    bool openSettingsPane(SettingsPane pane) override;
    void activateThisApplication() override;

private:
    // The application of a window, resolved once its process is known.
    const AppIdentity *identityOf(quint64 windowId) const;
    void handleAdded(quint64 windowId);
    void handleActivated(quint64 windowId);
    // The windows of the application as it was seen (the same process, when it was known).
    QList<quint64> windowsOf(const RunningApplication &application) const;

    CompositorWindows *m_windows;
    DesktopEntryIndex *m_index;
    Workspace *m_desktop;
    struct Resolved
    {
        QString appId;
        AppIdentity identity;
    };
    mutable QHash<quint64, Resolved> m_identities;
    QSet<ProcessId> m_knownProcesses;
    QSet<QString> m_knownAppIds;
    FrontApplication m_front;
};

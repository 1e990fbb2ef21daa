#pragma once

#include <QHash>
#include <QSet>

#include <optional>

#include "platform/Workspace.h"
#include "platform/linux/AppIdentity.h"
#include "platform/linux/FrontApplication.h"

class DesktopEntryIndex;
class ForeignToplevelTracker;
class SwayIpc;

// The workspace of a wlroots compositor: applications are its toplevel windows (Wayland and XWayland
// ones), named by their app id through the desktop entries and the alias table, with their processes
// from sway's window tree where sway runs (no Wayland protocol tells them). What has nothing to do with
// windows (installed applications, opening addresses and applications, sleep and wake) is the
// desktop's, answered by `desktop`.
class WlrootsWorkspace final : public Workspace
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WlrootsWorkspace)

public:
    WlrootsWorkspace(ForeignToplevelTracker *toplevels, const SwayIpc *sway, DesktopEntryIndex *index,
                     Workspace *desktop, QObject *parent = nullptr);
    ~WlrootsWorkspace() override;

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

    // The process of the active toplevel as the compositor tells it now; 0 when it cannot tell.
    ProcessId activeProcess() const;

private:
    // The application of a toplevel, resolved once its process is known.
    const AppIdentity *identityOf(quint64 toplevelId) const;
    void handleAdded(quint64 toplevelId);
    void handleActivated(quint64 toplevelId);
    // The toplevels of the application as it was seen (the same process, when it was known).
    QList<quint64> toplevelsOf(const RunningApplication &application) const;

    ForeignToplevelTracker *m_toplevels;
    const SwayIpc *m_sway;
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

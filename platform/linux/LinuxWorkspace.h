#pragma once

#include <QHash>
#include <QSet>

#include <memory>

#include <xcb/xcb.h>

#include "platform/Workspace.h"
#include "platform/linux/AppIdentity.h"
#include "platform/linux/FrontApplication.h"

class ActiveWindowWatcher;
class DesktopEntryIndex;
class ProcessTerminator;
class SleepWakeMonitor;
class XcbConnection;

// The workspace of an X11 desktop: applications are the client windows the window manager lists, each
// named by its desktop entry (through the alias table), activations come from _NET_ACTIVE_WINDOW, a
// process counts as launched when it shows its first window, and the installed applications are the
// XDG desktop entries.
class LinuxWorkspace final : public Workspace
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinuxWorkspace)

public:
    LinuxWorkspace(XcbConnection *connection, DesktopEntryIndex *index, QObject *parent = nullptr);
    ~LinuxWorkspace() override;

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

    ActiveWindowWatcher *activeWindows() const { return m_activeWindows.get(); }
    // The client windows of a process, oldest first.
    QList<xcb_window_t> windowsOf(ProcessId processId) const;

private:
    // The application of a window, read once per window and kept while the window exists and is
    // listed.
    const AppIdentity *identityOf(xcb_window_t window) const;
    void forgetIdentity(xcb_window_t window) const;
    void handleActiveWindow(xcb_window_t window);
    void handleClientList();
    void handleEvent(const xcb_generic_event_t *event);
    // The process is still the one the application was seen with (one of its windows was read as that
    // application), belongs to this user, and is that application.
    std::optional<ProcessIdentity> verifiedProcess(const RunningApplication &application) const;

    XcbConnection *m_connection;
    DesktopEntryIndex *m_index;
    std::unique_ptr<ActiveWindowWatcher> m_activeWindows;
    std::unique_ptr<SleepWakeMonitor> m_sleepWake;
    std::unique_ptr<ProcessTerminator> m_terminator;
    mutable QHash<xcb_window_t, AppIdentity> m_identities;
    QSet<ProcessId> m_processesWithWindows;
    FrontApplication m_front;
};

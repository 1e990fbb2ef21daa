#pragma once

#include <QStringList>

#include "platform/Workspace.h"

// A desktop that a test drives by hand: it makes applications run and come to the front, puts the
// screens to sleep and wakes the machine, and reads back what the code asked of the desktop.
class FakeWorkspace final : public Workspace
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeWorkspace)

public:
    struct OpenedApplication
    {
        QString bundleId;
        bool activate = false;
    };

    FakeWorkspace() = default;

    // A running application with a fresh process id unless one is given.
    RunningApplication makeApplication(const QString &bundleId, const QString &name = {}, ProcessId processId = 0);

    // The application comes to the front: it is added to the running ones when new, becomes the
    // frontmost and applicationActivated is emitted.
    void activate(const RunningApplication &application);
    // Changes the frontmost application silently (the state before the code under test starts).
    void setFrontmost(const std::optional<RunningApplication> &application);
    // A new process starts: added to the running ones, applicationLaunched emitted.
    void launch(const RunningApplication &application);
    // Adds or removes a running application silently.
    void addRunning(const RunningApplication &application);
    void quit(ProcessId processId);
    void sleepScreens() { emit screensDidSleep(); }
    void wake() { emit didWake(); }

    // Replaces the installed applications and says that they changed.
    void setInstalledApplications(const QList<InstalledApplication> &applications);
    // Whether openApplication() reports success to its completion (true by default).
    void setOpenApplicationSucceeds(bool succeeds) { m_openSucceeds = succeeds; }
    // Whether the desktop has settings pages to open (a Linux desktop has none).
    void setSettingsPanesExist(bool exist) { m_panesExist = exist; }

    const QList<RunningApplication> &hidden() const { return m_hidden; }
    const QList<RunningApplication> &terminated() const { return m_terminated; }
    const QList<QUrl> &openedUrls() const { return m_openedUrls; }
    const QList<OpenedApplication> &openedApplications() const { return m_openedApplications; }
    const QList<SettingsPane> &openedPanes() const { return m_openedPanes; }
    // How often the code brought this application to the front.
    int thisApplicationActivations() const { return m_thisApplicationActivations; }
    // How often the installed applications were looked up (each costs real work on a desktop).
    int installedLookups() const { return m_installedLookups; }

    std::optional<RunningApplication> frontmostApplication() const override { return m_frontmost; }
    QList<RunningApplication> runningApplications() const override { return m_running; }
    bool hide(const RunningApplication &application) override;
    bool terminate(const RunningApplication &application) override;
    QList<InstalledApplication> installedApplications() const override;
    std::optional<InstalledApplication> installedApplication(const QString &bundleId) const override;
    bool openUrl(const QUrl &url) override;
    // Completes on a later turn of the (manual) scheduler.
    void openApplication(const InstalledApplication &application, bool activate, const QObject *context,
                         OpenCompletion completion) override;
    bool openSettingsPane(SettingsPane pane) override;
    void activateThisApplication() override { ++m_thisApplicationActivations; }

private:
    bool isRunning(ProcessId processId) const;

    std::optional<RunningApplication> m_frontmost;
    QList<RunningApplication> m_running;
    QList<InstalledApplication> m_installed;
    QList<RunningApplication> m_hidden;
    QList<RunningApplication> m_terminated;
    QList<QUrl> m_openedUrls;
    QList<OpenedApplication> m_openedApplications;
    QList<SettingsPane> m_openedPanes;
    bool m_openSucceeds = true;
    bool m_panesExist = true;
    int m_thisApplicationActivations = 0;
    mutable int m_installedLookups = 0;
    ProcessId m_nextProcessId = 1000;
};

#include "FakeWorkspace.h"

#include <algorithm>

#include "platform/Scheduler.h"

RunningApplication FakeWorkspace::makeApplication(const QString &bundleId, const QString &name, ProcessId processId)
{
    RunningApplication application;
    application.bundleId = bundleId;
    application.localizedName = name;
    application.processId = processId != 0 ? processId : m_nextProcessId++;
    return application;
}

void FakeWorkspace::activate(const RunningApplication &application)
{
    addRunning(application);
    m_frontmost = application;
    emit applicationActivated(application);
}

void FakeWorkspace::setFrontmost(const std::optional<RunningApplication> &application)
{
    if (application)
        addRunning(*application);
    m_frontmost = application;
}

void FakeWorkspace::launch(const RunningApplication &application)
{
    addRunning(application);
    emit applicationLaunched(application);
}

void FakeWorkspace::addRunning(const RunningApplication &application)
{
    if (!isRunning(application.processId))
        m_running.append(application);
}

void FakeWorkspace::quit(ProcessId processId)
{
    m_running.removeIf([&](const RunningApplication &a) { return a.processId == processId; });
    if (m_frontmost && m_frontmost->processId == processId)
        m_frontmost.reset();
}

void FakeWorkspace::setInstalledApplications(const QList<InstalledApplication> &applications)
{
    m_installed = applications;
    emit installedApplicationsChanged();
}

bool FakeWorkspace::hide(const RunningApplication &application)
{
    m_hidden.append(application);
    return isRunning(application.processId);
}

bool FakeWorkspace::terminate(const RunningApplication &application)
{
    m_terminated.append(application);
    return isRunning(application.processId);
}

QList<InstalledApplication> FakeWorkspace::installedApplications() const
{
    ++m_installedLookups;
    return m_installed;
}

std::optional<InstalledApplication> FakeWorkspace::installedApplication(const QString &bundleId) const
{
    ++m_installedLookups;
    for (const InstalledApplication &application : m_installed) {
        if (application.bundleId == bundleId)
            return application;
    }
    return std::nullopt;
}

bool FakeWorkspace::openUrl(const QUrl &url)
{
    m_openedUrls.append(url);
    return url.isValid();
}

void FakeWorkspace::openApplication(const InstalledApplication &application, bool activate, const QObject *context,
                                    OpenCompletion completion)
{
    m_openedApplications.append({application.bundleId, activate});
    const bool succeeds = m_openSucceeds;
    Scheduler::current().post(context, [completion = std::move(completion), succeeds] {
        if (completion)
            completion(succeeds);
    });
}

bool FakeWorkspace::openSettingsPane(SettingsPane pane)
{
    if (!m_panesExist)
        return false;
    m_openedPanes.append(pane);
    return true;
}

bool FakeWorkspace::isRunning(ProcessId processId) const
{
    return std::any_of(
        m_running.begin(), m_running.end(), [&](const RunningApplication &a) { return a.processId == processId; });
}

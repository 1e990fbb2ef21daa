#include "platform/linux/CompositorWorkspace.h"

#include "platform/linux/CompositorWindows.h"
#include "platform/linux/ProcessIdentity.h"

CompositorWorkspace::CompositorWorkspace(CompositorWindows *windows, DesktopEntryIndex *index, Workspace *desktop,
                                         QObject *parent)
    : Workspace(parent)
    , m_windows(windows)
    , m_index(index)
    , m_desktop(desktop)
{
    connect(m_windows, &CompositorWindows::windowAdded, this, &CompositorWorkspace::handleAdded);
    connect(m_windows, &CompositorWindows::windowActivated, this, &CompositorWorkspace::handleActivated);
    connect(m_windows, &CompositorWindows::windowClosed, this, [this](quint64 id) { m_identities.remove(id); });
    connect(m_desktop, &Workspace::screensDidSleep, this, &Workspace::screensDidSleep);
    connect(m_desktop, &Workspace::didWake, this, &Workspace::didWake);
    connect(m_desktop, &Workspace::installedApplicationsChanged, this, &Workspace::installedApplicationsChanged);

    // What runs already was not launched now.
    for (const CompositorWindows::Window &window : m_windows->windows()) {
        if (const AppIdentity *identity = identityOf(window.id)) {
            m_knownProcesses.insert(identity->pid);
            m_knownAppIds.insert(window.appId);
        }
    }
    if (const AppIdentity *front = identityOf(m_windows->active().id))
        m_front.change(front->runningApplication());
}

CompositorWorkspace::~CompositorWorkspace() = default;

const AppIdentity *CompositorWorkspace::identityOf(quint64 windowId) const
{
    if (windowId == 0)
        return nullptr;
    const QList<CompositorWindows::Window> windows = m_windows->windows();
    const auto window = std::find_if(windows.cbegin(), windows.cend(),
                                     [&](const auto &candidate) { return candidate.id == windowId; });
    if (window == windows.cend())
        return nullptr;
    const auto cached = m_identities.constFind(windowId);
    if (cached != m_identities.cend() && cached->appId == window->appId && cached->identity.pid != 0)
        return &cached->identity;

    std::optional<AppIdentity> identity
        = AppIdentity::ofToplevel(m_index, window->appId, pid_t(m_windows->processOf(*window)));
    if (!identity)
        return nullptr;
    return &m_identities.insert(windowId, {window->appId, std::move(*identity)})->identity;
}

std::optional<RunningApplication> CompositorWorkspace::frontmostApplication() const
{
    const AppIdentity *identity = identityOf(m_windows->active().id);
    if (!identity)
        return std::nullopt;
    return identity->runningApplication();
}

QList<RunningApplication> CompositorWorkspace::runningApplications() const
{
    QList<RunningApplication> apps;
    QSet<ProcessId> seenProcesses;
    QSet<QString> seenWithoutProcess;
    for (const CompositorWindows::Window &window : m_windows->windows()) {
        const AppIdentity *identity = identityOf(window.id);
        if (!identity)
            continue;
        if (identity->pid != 0 ? seenProcesses.contains(identity->pid)
                               : seenWithoutProcess.contains(identity->bundleId))
            continue;
        seenProcesses.insert(identity->pid);
        seenWithoutProcess.insert(identity->bundleId);
        apps << identity->runningApplication();
    }
    return apps;
}

void CompositorWorkspace::handleAdded(quint64 windowId)
{
    const AppIdentity *identity = identityOf(windowId);
    if (!identity)
        return;
    // Without a process an application counts as launched with the first window of its app id.
    const bool known = identity->pid != 0 ? m_knownProcesses.contains(identity->pid)
                                          : m_knownAppIds.contains(m_identities.value(windowId).appId);
    m_knownProcesses.insert(identity->pid);
    m_knownAppIds.insert(m_identities.value(windowId).appId);
    if (!known)
        emit applicationLaunched(identity->runningApplication());
}

void CompositorWorkspace::handleActivated(quint64 windowId)
{
    RunningApplication app;
    if (const AppIdentity *identity = identityOf(windowId))
        app = identity->runningApplication();
    if (m_front.change(app))
        emit applicationActivated(app);
}

QList<quint64> CompositorWorkspace::windowsOf(const RunningApplication &application) const
{
    QList<quint64> ids;
    if (application.bundleId.isEmpty())
        return ids;
    for (const CompositorWindows::Window &window : m_windows->windows()) {
        const AppIdentity *identity = identityOf(window.id);
        if (!identity || identity->bundleId != application.bundleId)
            continue;
        if (application.processId != 0 && identity->pid != application.processId)
            continue;
        ids << window.id;
    }
    return ids;
}

bool CompositorWorkspace::hide(const RunningApplication &application)
{
    const QList<quint64> ids = windowsOf(application);
    if (ids.isEmpty())
        return false;
    if (application.processId != 0 && m_windows->hideProcess(application.processId))
        return true;
    for (quint64 id : ids)
        m_windows->minimize(id);
    return true;
}

bool CompositorWorkspace::terminate(const RunningApplication &application)
{
    // A process seen with the application may since have ended and its id gone to another one.
    if (application.processId > 0) {
        const std::optional<ProcessIdentity> process = ProcessIdentity::of(pid_t(application.processId));
        if (!process)
            return false;
        for (const Resolved &seen : std::as_const(m_identities)) {
            if (seen.identity.pid == application.processId && seen.identity.process
                && !seen.identity.process->isSameProcess(*process))
                return false;
        }
    }
    const QList<quint64> ids = windowsOf(application);
    for (quint64 id : ids)
        m_windows->close(id);
    return !ids.isEmpty();
}

QList<InstalledApplication> CompositorWorkspace::installedApplications() const
{
    return m_desktop->installedApplications();
}

std::optional<InstalledApplication> CompositorWorkspace::installedApplication(const QString &bundleId) const
{
    return m_desktop->installedApplication(bundleId);
}

bool CompositorWorkspace::openUrl(const QUrl &url)
{
    return m_desktop->openUrl(url);
}

void CompositorWorkspace::openApplication(const InstalledApplication &app, bool activate, const QObject *context,
                                          OpenCompletion completion)
{
    m_desktop->openApplication(app, activate, context, std::move(completion));
}

bool CompositorWorkspace::openSettingsPane(SettingsPane pane)
{
    return m_desktop->openSettingsPane(pane);
}

void CompositorWorkspace::activateThisApplication()
{
    m_desktop->activateThisApplication();
}

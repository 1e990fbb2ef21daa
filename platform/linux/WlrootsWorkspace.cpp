#include "platform/linux/WlrootsWorkspace.h"

#include "platform/linux/ForeignToplevelTracker.h"
#include "platform/linux/ProcessIdentity.h"
#include "platform/linux/SwayIpc.h"

WlrootsWorkspace::WlrootsWorkspace(ForeignToplevelTracker *toplevels, const SwayIpc *sway, DesktopEntryIndex *index,
                                   Workspace *desktop, QObject *parent)
    : Workspace(parent)
    , m_toplevels(toplevels)
    , m_sway(sway)
    , m_index(index)
    , m_desktop(desktop)
{
    connect(m_toplevels, &ForeignToplevelTracker::toplevelAdded, this, &WlrootsWorkspace::handleAdded);
    connect(m_toplevels, &ForeignToplevelTracker::toplevelActivated, this, &WlrootsWorkspace::handleActivated);
    connect(m_toplevels, &ForeignToplevelTracker::toplevelClosed, this,
            [this](quint64 id) { m_identities.remove(id); });
    connect(m_desktop, &Workspace::screensDidSleep, this, &Workspace::screensDidSleep);
    connect(m_desktop, &Workspace::didWake, this, &Workspace::didWake);
    connect(m_desktop, &Workspace::installedApplicationsChanged, this, &Workspace::installedApplicationsChanged);

    // What runs already was not launched now.
    for (const ForeignToplevelTracker::Toplevel &toplevel : m_toplevels->toplevels()) {
        if (const AppIdentity *identity = identityOf(toplevel.id)) {
            m_knownProcesses.insert(identity->pid);
            m_knownAppIds.insert(toplevel.appId);
        }
    }
    if (const AppIdentity *front = identityOf(m_toplevels->active().id))
        m_front.change(front->runningApplication());
}

WlrootsWorkspace::~WlrootsWorkspace() = default;

const AppIdentity *WlrootsWorkspace::identityOf(quint64 toplevelId) const
{
    if (toplevelId == 0)
        return nullptr;
    const QList<ForeignToplevelTracker::Toplevel> toplevels = m_toplevels->toplevels();
    const auto toplevel = std::find_if(toplevels.cbegin(), toplevels.cend(),
                                       [&](const auto &candidate) { return candidate.id == toplevelId; });
    if (toplevel == toplevels.cend())
        return nullptr;
    const auto cached = m_identities.constFind(toplevelId);
    if (cached != m_identities.cend() && cached->appId == toplevel->appId && cached->identity.pid != 0)
        return &cached->identity;

    // The tree says which process a window is; the focused one is told apart from others of the same
    // application, an unfocused one only when its application has a single process.
    ProcessId pid = 0;
    if (m_sway && m_sway->isAvailable()) {
        if (toplevel->activated) {
            pid = m_sway->focusedProcess(toplevel->appId).value_or(0);
        } else {
            const QList<ProcessId> pids = m_sway->processesOf(toplevel->appId);
            if (pids.size() == 1)
                pid = pids.first();
        }
    }
    std::optional<AppIdentity> identity = AppIdentity::ofToplevel(m_index, toplevel->appId, pid_t(pid));
    if (!identity)
        return nullptr;
    return &m_identities.insert(toplevelId, {toplevel->appId, std::move(*identity)})->identity;
}

std::optional<RunningApplication> WlrootsWorkspace::frontmostApplication() const
{
    const AppIdentity *identity = identityOf(m_toplevels->active().id);
    if (!identity)
        return std::nullopt;
    return identity->runningApplication();
}

QList<RunningApplication> WlrootsWorkspace::runningApplications() const
{
    QList<RunningApplication> apps;
    QSet<ProcessId> seenProcesses;
    QSet<QString> seenWithoutProcess;
    for (const ForeignToplevelTracker::Toplevel &toplevel : m_toplevels->toplevels()) {
        const AppIdentity *identity = identityOf(toplevel.id);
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

ProcessId WlrootsWorkspace::activeProcess() const
{
    const ForeignToplevelTracker::Toplevel active = m_toplevels->active();
    if (active.id == 0 || !m_sway || !m_sway->isAvailable())
        return 0;
    return m_sway->focusedProcess(active.appId).value_or(0);
}

void WlrootsWorkspace::handleAdded(quint64 toplevelId)
{
    const AppIdentity *identity = identityOf(toplevelId);
    if (!identity)
        return;
    // Without a process an application counts as launched with the first window of its app id.
    const bool known = identity->pid != 0 ? m_knownProcesses.contains(identity->pid)
                                          : m_knownAppIds.contains(m_identities.value(toplevelId).appId);
    m_knownProcesses.insert(identity->pid);
    m_knownAppIds.insert(m_identities.value(toplevelId).appId);
    if (!known)
        emit applicationLaunched(identity->runningApplication());
}

void WlrootsWorkspace::handleActivated(quint64 toplevelId)
{
    RunningApplication app;
    if (const AppIdentity *identity = identityOf(toplevelId))
        app = identity->runningApplication();
    if (m_front.change(app))
        emit applicationActivated(app);
}

QList<quint64> WlrootsWorkspace::toplevelsOf(const RunningApplication &application) const
{
    QList<quint64> ids;
    if (application.bundleId.isEmpty())
        return ids;
    for (const ForeignToplevelTracker::Toplevel &toplevel : m_toplevels->toplevels()) {
        const AppIdentity *identity = identityOf(toplevel.id);
        if (!identity || identity->bundleId != application.bundleId)
            continue;
        if (application.processId != 0 && identity->pid != application.processId)
            continue;
        ids << toplevel.id;
    }
    return ids;
}

bool WlrootsWorkspace::hide(const RunningApplication &application)
{
    const QList<quint64> ids = toplevelsOf(application);
    if (ids.isEmpty())
        return false;
    // sway keeps no minimised state; its scratchpad is where windows go out of sight.
    if (application.processId != 0 && m_sway && m_sway->isAvailable() && m_sway->hideProcess(application.processId))
        return true;
    for (quint64 id : ids)
        m_toplevels->minimize(id);
    return true;
}

bool WlrootsWorkspace::terminate(const RunningApplication &application)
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
    const QList<quint64> ids = toplevelsOf(application);
    for (quint64 id : ids)
        m_toplevels->close(id);
    return !ids.isEmpty();
}

QList<InstalledApplication> WlrootsWorkspace::installedApplications() const
{
    return m_desktop->installedApplications();
}

std::optional<InstalledApplication> WlrootsWorkspace::installedApplication(const QString &bundleId) const
{
    return m_desktop->installedApplication(bundleId);
}

bool WlrootsWorkspace::openUrl(const QUrl &url)
{
    return m_desktop->openUrl(url);
}

void WlrootsWorkspace::openApplication(const InstalledApplication &app, bool activate, const QObject *context,
                                       OpenCompletion completion)
{
    m_desktop->openApplication(app, activate, context, std::move(completion));
}

bool WlrootsWorkspace::openSettingsPane(SettingsPane pane)
{
    return m_desktop->openSettingsPane(pane);
}

void WlrootsWorkspace::activateThisApplication()
{
    m_desktop->activateThisApplication();
}

#include "platform/linux/LinuxWorkspace.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

#include "platform/Scheduler.h"
#include "platform/linux/ActiveWindowWatcher.h"
#include "platform/linux/AppIdAliases.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/DesktopLauncher.h"
#include "platform/linux/ProcessTerminator.h"
#include "platform/linux/SleepWakeMonitor.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/X11WindowActions.h"
#include "platform/linux/XcbConnection.h"

namespace {

InstalledApplication installedFrom(const DesktopEntry &entry)
{
    InstalledApplication app;
    app.bundleId = AppIdAliases::systemId(entry.id());
    app.name = entry.name();
    if (app.name.isEmpty())
        app.name = QFileInfo(entry.path()).completeBaseName();
    app.icon = AppIdentity::themeIcon(entry.iconName());
    app.path = entry.path();
    return app;
}

} // namespace

LinuxWorkspace::LinuxWorkspace(XcbConnection *connection, DesktopEntryIndex *index, QObject *parent)
    : Workspace(parent)
    , m_connection(connection)
    , m_index(index)
    , m_activeWindows(std::make_unique<ActiveWindowWatcher>(connection))
    , m_sleepWake(std::make_unique<SleepWakeMonitor>(connection->isConnected() ? connection : nullptr))
    , m_terminator(std::make_unique<ProcessTerminator>(connection))
{
    connect(m_activeWindows.get(), &ActiveWindowWatcher::activeWindowChanged, this,
            &LinuxWorkspace::handleActiveWindow);
    connect(m_activeWindows.get(), &ActiveWindowWatcher::clientListChanged, this, &LinuxWorkspace::handleClientList);
    if (m_index)
        connect(m_index, &DesktopEntryIndex::changed, this, &Workspace::installedApplicationsChanged);
    connect(m_sleepWake.get(), &SleepWakeMonitor::screensDidSleep, this, &Workspace::screensDidSleep);
    connect(m_sleepWake.get(), &SleepWakeMonitor::didWake, this, &Workspace::didWake);
    connect(m_connection, &XcbConnection::eventReceived, this, &LinuxWorkspace::handleEvent);

    // What runs already was not launched now.
    if (m_connection->isConnected()) {
        for (xcb_window_t window : X11Window::clientList(m_connection)) {
            if (const AppIdentity *identity = identityOf(window))
                m_processesWithWindows.insert(identity->pid);
        }
        if (const AppIdentity *front = identityOf(m_activeWindows->activeWindow()))
            m_front.change(front->runningApplication());
    }
}

LinuxWorkspace::~LinuxWorkspace()
{
    for (auto it = m_identities.cbegin(); it != m_identities.cend(); ++it)
        m_connection->deselectEvents(it.key(), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

const AppIdentity *LinuxWorkspace::identityOf(xcb_window_t window) const
{
    if (window == XCB_WINDOW_NONE || !m_connection->isConnected())
        return nullptr;
    if (const auto it = m_identities.constFind(window); it != m_identities.cend())
        return &*it;
    // Only what was read is kept: a window listed a moment after it was destroyed reads as nothing, and
    // its id may come back with a new client's window. That can happen before the window manager's
    // list shows the change, so the window's end is heard of directly; asked for before the window is
    // read, so it cannot slip in between.
    m_connection->selectEvents(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    std::optional<AppIdentity> identity = AppIdentity::ofWindow(m_connection, m_index, window);
    if (!identity) {
        m_connection->deselectEvents(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        return nullptr;
    }
    return &*m_identities.insert(window, std::move(*identity));
}

void LinuxWorkspace::forgetIdentity(xcb_window_t window) const
{
    if (m_identities.remove(window) > 0)
        m_connection->deselectEvents(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

void LinuxWorkspace::handleEvent(const xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return;
    forgetIdentity(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
}

std::optional<RunningApplication> LinuxWorkspace::frontmostApplication() const
{
    if (!m_connection->isConnected())
        return std::nullopt;
    const AppIdentity *identity = identityOf(X11Window::activeWindow(m_connection));
    if (!identity)
        return std::nullopt;
    return identity->runningApplication();
}

QList<RunningApplication> LinuxWorkspace::runningApplications() const
{
    QList<RunningApplication> apps;
    QSet<ProcessId> seen;
    if (!m_connection->isConnected())
        return apps;
    for (xcb_window_t window : X11Window::clientList(m_connection)) {
        const AppIdentity *identity = identityOf(window);
        if (!identity || seen.contains(identity->pid))
            continue;
        seen.insert(identity->pid);
        apps << identity->runningApplication();
    }
    return apps;
}

QList<xcb_window_t> LinuxWorkspace::windowsOf(ProcessId processId) const
{
    QList<xcb_window_t> windows;
    if (processId <= 0 || !m_connection->isConnected())
        return windows;
    for (xcb_window_t window : X11Window::clientList(m_connection)) {
        const AppIdentity *identity = identityOf(window);
        if (identity && identity->pid == processId)
            windows << window;
    }
    return windows;
}

void LinuxWorkspace::handleActiveWindow(xcb_window_t window)
{
    RunningApplication app;
    if (const AppIdentity *identity = identityOf(window))
        app = identity->runningApplication();
    if (m_front.change(app))
        emit applicationActivated(app);
}

void LinuxWorkspace::handleClientList()
{
    const QList<xcb_window_t> windows = X11Window::clientList(m_connection);
    // Forget the windows no longer listed.
    for (const xcb_window_t window : m_identities.keys()) {
        if (!windows.contains(window))
            forgetIdentity(window);
    }
    QSet<ProcessId> current;
    QList<RunningApplication> launched;
    for (xcb_window_t window : windows) {
        const AppIdentity *identity = identityOf(window);
        if (!identity || current.contains(identity->pid))
            continue;
        current.insert(identity->pid);
        if (!m_processesWithWindows.contains(identity->pid))
            launched << identity->runningApplication();
    }
    m_processesWithWindows = current;
    for (const RunningApplication &app : std::as_const(launched))
        emit applicationLaunched(app);
}

bool LinuxWorkspace::hide(const RunningApplication &application)
{
    if (application.bundleId.isEmpty() || !m_connection->isConnected())
        return false;
    bool any = false;
    for (xcb_window_t window : X11Window::clientList(m_connection)) {
        const AppIdentity *identity = identityOf(window);
        if (identity && identity->bundleId == application.bundleId) {
            X11WindowActions::iconify(m_connection, window);
            any = true;
        }
    }
    return any;
}

std::optional<ProcessIdentity> LinuxWorkspace::verifiedProcess(const RunningApplication &application) const
{
    if (application.processId <= 0 || application.bundleId.isEmpty())
        return std::nullopt;
    const std::optional<ProcessIdentity> now = ProcessIdentity::of(pid_t(application.processId));
    if (!now || !now->isOwnedByCurrentUser())
        return std::nullopt;
    // The process as it was when one of its windows was read: a process that got the same id since
    // then has another start time. One program may show windows of several applications (an office
    // suite's documents), so any of its windows may be the one read as this application.
    bool seenWithWindows = false;
    for (const AppIdentity &seen : std::as_const(m_identities)) {
        if (seen.pid != application.processId || !seen.process)
            continue;
        if (seen.bundleId == application.bundleId && seen.process->isSameProcess(*now))
            return now;
        seenWithWindows = true;
    }
    if (seenWithWindows)
        return std::nullopt;
    // A process without listed windows (an application living in the tray): its executable must
    // belong to the application.
    AppIdentity::WindowFacts facts;
    facts.executable = now->executable();
    facts.flatpakId = now->flatpakAppId();
    if (facts.executable.isEmpty() && facts.flatpakId.isEmpty())
        return std::nullopt;
    if (AppIdAliases::systemId(AppIdentity::resolveDesktopId(facts, m_index)) != application.bundleId)
        return std::nullopt;
    return now;
}

bool LinuxWorkspace::terminate(const RunningApplication &application)
{
    const std::optional<ProcessIdentity> process = verifiedProcess(application);
    if (!process)
        return false;
    return m_terminator->terminate(*process, windowsOf(application.processId));
}

QList<InstalledApplication> LinuxWorkspace::installedApplications() const
{
    QList<InstalledApplication> apps;
    for (const DesktopEntry *entry : m_index->visibleEntries())
        apps << installedFrom(*entry);
    return apps;
}

std::optional<InstalledApplication> LinuxWorkspace::installedApplication(const QString &bundleId) const
{
    for (const DesktopEntry *entry : m_index->visibleEntries()) {
        if (AppIdAliases::systemId(entry->id()) == bundleId)
            return installedFrom(*entry);
    }
    return std::nullopt;
}

bool LinuxWorkspace::openUrl(const QUrl &url)
{
    return DesktopLauncher::openUrl(url);
}

void LinuxWorkspace::openApplication(const InstalledApplication &app, bool activate, const QObject *context,
                                     OpenCompletion completion)
{
    bool succeeded = false;
    // A running application is brought forward (or left where it is); another start would open a
    // second window or instance.
    xcb_window_t runningWindow = XCB_WINDOW_NONE;
    if (m_connection->isConnected()) {
        for (xcb_window_t window : X11Window::clientList(m_connection)) {
            const AppIdentity *identity = identityOf(window);
            if (identity && identity->bundleId == app.bundleId)
                runningWindow = window;
        }
    }
    if (runningWindow != XCB_WINDOW_NONE) {
        if (activate)
            X11WindowActions::activate(m_connection, runningWindow);
        succeeded = true;
    } else {
        const QString desktopId = [&] {
            for (const DesktopEntry *entry : m_index->visibleEntries()) {
                if (entry->path() == app.path)
                    return entry->id();
            }
            return app.bundleId;
        }();
        succeeded = DesktopLauncher::openApplication(m_index, desktopId);
    }
    if (completion)
        Scheduler::current().post(context, [completion, succeeded] { completion(succeeded); });
}

bool LinuxWorkspace::openSettingsPane(SettingsPane pane)
{
    // An X11 desktop asks no consent for reading windows or for keystrokes: there is no pane to show.
    Q_UNUSED(pane);
    return false;
}

void LinuxWorkspace::activateThisApplication()
{
    if (!m_connection->isConnected() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The most recently shown of this application's ordinary windows.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->type() == Qt::Window
            && !(window->flags() & Qt::X11BypassWindowManagerHint)) {
            X11WindowActions::activate(m_connection, xcb_window_t(window->winId()));
            return;
        }
    }
}

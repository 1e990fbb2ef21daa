#include "TamsoMac/App/TamsoMacApp.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmapCache>
#include <QSessionManager>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "TamsoMac/App/MenuBarExtra.h"
#include "TamsoMac/App/TamsoAppDelegate.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/HardModeWatchdog.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacTokenSyncQueue.h"
#include "TamsoMac/Core/MacUpdateManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "cloud/AuthClient.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

TamsoMacApp::StartupCalls TamsoMacApp::StartupCalls::standard()
{
    StartupCalls calls;
    calls.configureAccount = [] { MacAccountManager::configure(); };
    calls.touchOutbox = [] { MacTokenSyncQueue::shared(); };
    calls.registerFonts = [] { ::registerFonts(); };
    calls.startUpdates = [] { MacUpdateManager::shared()->start(); };
    return calls;
}

TamsoMacApp::TamsoMacApp(StartupCalls calls, QObject *parent)
    : QObject(parent)
    // 1. The delegate first: it answers every quit from here on.
    , m_delegate(new TamsoAppDelegate([this] { return static_cast<QWidget *>(ensureWindow()); }, this))
{
    // Writes of an earlier run that was killed midway left their temporary files; this process holds
    // the instance lock, so none of ours is being written now.
    UserDefaults::standard()->removeStaleTemporaries();
    UsageStore().removeStaleTemporaries();
    const auto named = [](const QString &path) {
        return [name = QFileInfo(path).fileName()](const QString &target) { return target == name; };
    };
    AtomicFile::removeStaleTemporaries(QFileInfo(HardModeWatchdog::statusPath()).absolutePath(),
                                       named(HardModeWatchdog::statusPath()));
    AtomicFile::removeStaleTemporaries(QFileInfo(AuthClient::sessionFilePath()).absolutePath(),
                                       named(AuthClient::sessionFilePath()));
    AtomicFile::removeStaleTemporaries(MacAccountManager::linkedAvatarFolder(),
                                       [](const QString &target) { return target.endsWith(QLatin1String(".png")); });
    // A user's history, balance and session are nobody else's business; files of older versions were
    // written open to every account of the machine.
    AtomicFile::makePrivate(QFileInfo(UserDefaults::standardFilePath()).absolutePath());
    AtomicFile::makePrivate(QFileInfo(AuthClient::sessionFilePath()).absolutePath());
    AtomicFile::makePrivate(QFileInfo(HardModeWatchdog::statusPath()).absolutePath());
    // 2. and 3. The tracker and the blocker stay unmade until the scenes read them; the tray's
    // setting is read by the tray item itself.
    // 4. The selection, with the onboarding flag the window's content depends on.
    SocialSelection::shared();
    // 5. to 8. The services of the other subsystems.
    if (calls.configureAccount)
        calls.configureAccount();
    if (calls.touchOutbox)
        calls.touchOutbox();
    if (calls.registerFonts)
        calls.registerFonts();
    if (calls.startUpdates)
        calls.startUpdates();

    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            if (m_delegate->logoutRequested(manager.allowsInteraction())) {
                manager.cancel();
                manager.release();
            }
        });
    }
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &TamsoMacApp::saveBeforeExit);
}

TamsoMacApp::~TamsoMacApp()
{
    delete m_menuBarExtra;
    m_menuBarExtra = nullptr;
    if (m_window)
        delete m_window;
}

void TamsoMacApp::launch()
{
    // The window's content and every page below it read the tracker and the blocker.
    ScreenTimeTracker::shared();
    AppBlocker::shared();
    ensureWindow();
    if (!m_menuBarExtra)
        m_menuBarExtra = new MenuBarExtra([this] { openMainWindow(); }, [this] { quit(); });

    // A summary is shown in the window; a closed window comes back for it, and the summary manager
    // brings the application to the front.
    SessionSummaryWindowManager *summaries = SessionSummaryWindowManager::shared();
    const auto showForSummary = [this, summaries] {
        const bool any = summaries->softSummary() || summaries->hardSummary() || summaries->surrenderSummary();
        TamsoWindowGroup *window = ensureWindow();
        if (any && window->showsMainWindow() && !window->isVisible())
            window->show();
    };
    connect(summaries, &SessionSummaryWindowManager::softSummaryChanged, this, showForSummary);
    connect(summaries, &SessionSummaryWindowManager::hardSummaryChanged, this, showForSummary);
    connect(summaries, &SessionSummaryWindowManager::surrenderSummaryChanged, this, showForSummary);

    m_delegate->applicationDidFinishLaunching();
}

TamsoWindowGroup *TamsoMacApp::window() const
{
    return m_window;
}

void TamsoMacApp::openMainWindow()
{
    TamsoWindowGroup *window = ensureWindow();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    Platform::workspace().activateThisApplication();
}

void TamsoMacApp::quit()
{
    m_delegate->requestQuit();
}

void TamsoMacApp::saveBeforeExit()
{
    // Up to half a minute of usage waits for the next periodic save; an orderly end writes it now.
    if (SharedInstances::exists<ScreenTimeTracker>()) {
        ScreenTimeTracker *tracker = ScreenTimeTracker::shared();
        tracker->heartbeat();
        tracker->persistToDisk();
    }
    // Settings changed in this last turn would otherwise wait for a turn that never comes.
    if (SharedInstances::exists<UserDefaults>())
        UserDefaults::standard()->sync();
}

TamsoWindowGroup *TamsoMacApp::ensureWindow()
{
    if (!m_window) {
        m_window = new TamsoWindowGroup([this] { quit(); });
        connect(m_window, &TamsoWindowGroup::closed, this, &TamsoMacApp::windowClosed);
    }
    return m_window;
}

void TamsoMacApp::windowClosed()
{
    // What only the window draws with goes once it has closed: the tray item needs none of it, and
    // the memory goes back to the system rather than waiting in the heap.
    Scheduler::current().post(this, [this] {
        if (m_window)
            m_window->releasePixels();
        GlassPainting::releaseShadows();
        Symbol::releaseImages();
        QPixmapCache::clear();
        // Qt keeps unused type engines, with their glyphs and mapped font files, until they pass
        // megabytes; the tray's few digits make theirs again when they next draw.
        QFont::cleanup();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
    if (m_saidRunningWithoutTray || (m_menuBarExtra && m_menuBarExtra->isVisibleInTray()))
        return;
    // Without a tray icon nothing shows that the application still runs; say so once.
    m_saidRunningWithoutTray = true;
    emit runningWithoutTray();
    auto *notice
        = new QMessageBox(QMessageBox::Information, QStringLiteral("tamso"),
                          tamsoText(QStringLiteral(
                              "tamso keeps running without a tray icon — start tamso again to bring its window back.")),
                          QMessageBox::Ok);
    notice->setTextFormat(Qt::PlainText);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setObjectName(QStringLiteral("runningWithoutTrayNotice"));
    notice->show();
}

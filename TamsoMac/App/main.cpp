#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <chrono>

#include "TamsoMac/App/ProcessEntry.h"
#include "TamsoMac/App/TamsoMacApp.h"
#include "TamsoMac/App/TerminationSignals.h"
#include "TamsoMac/Components/PaintingThreads.h"
#include "TamsoMac/Core/HardModeWatchdog.h"
#include "TamsoMac/Core/LaunchAtLogin.h"
#include "TamsoMac/Core/MacUpdateManager.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Shell/UpdateToastWindow.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "platform/Agents.h"
#include "platform/DownloadFolder.h"
#include "platform/InstallTree.h"
#include "platform/Log.h"
#include "platform/LogFile.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/linux/LinuxAgents.h"
#include "platform/linux/LinuxLoginItems.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/ProcessIdentity.h"

using namespace std::chrono_literals;

int main(int argc, char *argv[])
{
    if (ProcessEntry::hasWatchdogArgument(argc, argv))
        return ProcessEntry::runWatchdog(argc, argv);
    // Started by the watchdog, the desktop or at login, the app has no terminal, and a machine may run no
    // system logger: its lines also go where the user can find them.
    Log::copyToFile(LogFile::standardPath());

    QApplication app(argc, argv);
    PaintingThreads::keepLargeFillsOnOneThread();
    // The name is also the class of every window (WM_CLASS), which the desktop entry's StartupWMClass
    // names; the entry's id groups the windows, the tray item and the notifications under the launcher.
    QApplication::setApplicationName(QStringLiteral("tamso"));
    QApplication::setDesktopFileName(QStringLiteral("com.tamso.mac"));
    // Closing the window leaves the application running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start brings the running window forward instead of opening another one.
    SingleInstance instance(SingleInstance::application());
    if (!instance.claim()) {
        SingleInstance::requestActivation(SingleInstance::application(), 2s);
        return 0;
    }
    // An update cut short by a crash or a power cut is finished or undone before anything reads the
    // resources; with the lock held, no update of ours is going on.
    InstallTree::recoverInterruptedUpdates(ProcessIdentity::ownExecutablePath());
    // A download killed midway left its archive in the temporary folder.
    DownloadFolder::removeLeftovers();
    // Window managers show the icon at a few dozen pixels; the 512-pixel logo itself would stay in
    // memory as long as the app runs.
    QApplication::setWindowIcon([] {
        const QImage logo = Bundle::tamso().image(QStringLiteral("app_logo"));
        QIcon icon;
        for (int side : {16, 24, 32, 48, 64, 128, 256})
            icon.addPixmap(QPixmap::fromImage(logo.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        return icon;
    }());

    // The desktop's services go in place before any model that listens to them is created.
    LinuxPlatform desktop;
    desktop.warnIfWaylandSession();
    LinuxAgents agents;
    LinuxAgents::removeStaleTemporaries({HardModeWatchdog::agentLabel(), LaunchAtLogin::agentLabel()});
    LinuxLoginItems loginItems(LaunchAtLogin::agentLabel());
    Platform::Services services = desktop.services();
    services.agents = &agents;
    services.loginItems = &loginItems;
    Platform::install(services);
    // Stands in for the service manager where none runs: a watchdog killed during a hard session
    // comes back while the application runs.
    agents.keepAgentsAlive();
    // The engine raises shields and the update client its toast; their windows are the view layer's.
    ShieldOverlayWindow::install(ShieldWindowManager::shared());
    UpdateToastWindow::install(MacUpdateManager::shared()->toast());
    // An installed update starts once this process has let go of the application's lock; started
    // any earlier, it would only bring this one forward.
    bool relaunchAfterExit = false;
    MacUpdateManager::shared()->setRelaunch([&relaunchAfterExit] {
        relaunchAfterExit = true;
        QCoreApplication::exit(0);
    });

    // A termination signal ends the process in order, past the quit guard: it is not the user's quit.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app, [] { QCoreApplication::exit(0); });

    TamsoMacApp tamso;
    QObject::connect(&instance, &SingleInstance::activationRequested, &tamso, [&tamso] { tamso.openMainWindow(); });
    instance.listenForActivation();
    tamso.launch();
    const int status = app.exec();
    if (relaunchAfterExit) {
        instance.releaseOnPurpose();
        Platform::agents().relaunchMainApplication();
    }
    Platform::uninstall();
    return status;
}

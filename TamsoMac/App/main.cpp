#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <chrono>

#include "TamsoMac/App/ProcessEntry.h"
#include "TamsoMac/App/TamsoMacApp.h"
#include "TamsoMac/App/TerminationSignals.h"
#include "TamsoMac/Core/LaunchAtLogin.h"
#include "TamsoMac/Core/MacUpdateManager.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Shell/UpdateToastWindow.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "platform/Agents.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/linux/LinuxAgents.h"
#include "platform/linux/LinuxLoginItems.h"
#include "platform/linux/LinuxPlatform.h"

using namespace std::chrono_literals;

int main(int argc, char *argv[])
{
    if (ProcessEntry::hasWatchdogArgument(argc, argv))
        return ProcessEntry::runWatchdog(argc, argv);

    // Videos play through Qt's FFmpeg backend, which decodes our files with the FFmpeg libraries that
    // come with Qt Multimedia; the desktop's own media framework may lack the codecs. A choice made in
    // the environment stands.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    // The name is also the class of every window (WM_CLASS), which the desktop entry's StartupWMClass
    // names; the entry's id groups the windows, the tray item and the notifications under the launcher.
    QApplication::setApplicationName(QStringLiteral("tamso"));
    QApplication::setDesktopFileName(QStringLiteral("com.tamso.mac"));
    QApplication::setWindowIcon(QPixmap::fromImage(Bundle::tamso().image(QStringLiteral("app_logo"))));
    // Closing the window leaves the application running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start brings the running window forward instead of opening another one.
    SingleInstance instance(SingleInstance::application());
    if (!instance.claim()) {
        SingleInstance::requestActivation(SingleInstance::application(), 2s);
        return 0;
    }

    // The desktop's services go in place before any model that listens to them is created.
    LinuxPlatform desktop;
    desktop.warnIfWaylandSession();
    LinuxAgents agents;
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

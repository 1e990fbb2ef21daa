#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <chrono>

#include "TamsoMac/App/ProcessEntry.h"
#include "TamsoMac/Core/LaunchAtLogin.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tamso"));
    QApplication::setDesktopFileName(QStringLiteral("tamso"));
    registerFonts();
    QApplication::setWindowIcon(QPixmap::fromImage(Bundle::tamso().image(QStringLiteral("app_logo"))));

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
    // The engine raises shields; their windows are the view layer's.
    ShieldOverlayWindow::install(ShieldWindowManager::shared());

    QWidget window;
    window.setWindowTitle(QStringLiteral("tamso"));
    window.setMinimumSize(800, 560);
    window.resize(960, 640);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
    });
    instance.listenForActivation();
    window.show();
    const int status = app.exec();
    Platform::uninstall();
    return status;
}

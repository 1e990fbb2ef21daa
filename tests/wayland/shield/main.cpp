// Shows the app's shield window on the X display it is started on (a compositor's XWayland) the way the
// app shows it, prints "ready" once the shield is fully on screen, and stays until standard input
// closes.

#include <QApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

#include "TamsoMac/Core/ShieldContent.h"
#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "platform/Platform.h"
#include "platform/ShieldDisplay.h"
#include "platform/linux/LinuxPlatform.h"

using namespace std::chrono_literals;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    LinuxPlatform platform(QDBusConnection::sessionBus(), DesktopSession::fromEnvironment("x11", {}, {}));
    Platform::install(platform.services());
    const std::optional<QRect> frame = Platform::shieldDisplay().mainScreenFrame();
    if (!frame) {
        std::fprintf(stderr, "no screen\n");
        return 1;
    }

    ShieldContent content;
    content.appName = QStringLiteral("Full");
    content.mode = FocusMode::soft;
    content.unlockCost = 200;
    content.unlockMinutes = 15;
    content.tokenBalance = 500;
    ShieldOverlayWindow shield(
        content, *frame, [] {}, [] {});
    shield.fadeIn(0ms);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        QWindow *window = shield.view()->windowHandle();
        if (window && window->isExposed() && window->opacity() >= 1.0) {
            poll.stop();
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    poll.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0)
            app.quit();
    });
    return app.exec();
}

// Shows the app's shield window on the X display it is started on (a compositor's XWayland) the way the
// app shows it, in the desktop session its environment describes, prints "ready" once the shield is
// fully on screen, and stays until standard input closes. The line "unlock" on standard input takes
// the shield away as an unlock does (the process stays), then it prints "unlocked".

#include <QApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>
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
    LinuxPlatform platform(QDBusConnection::sessionBus(), DesktopSession::fromEnvironment());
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
    auto shield = std::make_unique<ShieldOverlayWindow>(
        content, *frame, [] {}, [] {});
    shield->fadeIn(0ms);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        QWindow *window = shield->view()->windowHandle();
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
        const ssize_t size = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (size <= 0) {
            app.quit();
            return;
        }
        if (shield && QByteArray(buffer, int(size)).startsWith("unlock")) {
            // As the shield manager ends it: the fade first, then the window goes.
            shield->fadeOut(0ms);
            shield.reset();
            std::printf("unlocked\n");
            std::fflush(stdout);
        }
    });
    return app.exec();
}

// The test program started with --shield: shows the app's shield window on the X display it is started
// on (a compositor's XWayland) the way the app shows it, in the desktop session its environment
// describes (its session bus the desktop's), prints "ready" once the shield is fully on screen, and
// stays until standard input closes. As the app's tracker, it prints "front <process id>" for each
// application that comes to the front, and for the one in front now on the line "front". The line
// "unlock" on standard input takes the shield away as an unlock does (the process stays) and prints
// "unlocked" once its window is gone; "close tab" does so as the shield's close-tab action does, typing
// the close-tab keystroke into the app in front as the fade begins, and prints "closed tab" when it
// could type it. "close tab under the shield" types it as a hard session closes the blocked tab, with
// the shield still up, and prints "closed tab under the shield" when it could.

#include <QApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <unistd.h>

#include "TamsoMac/Core/ShieldContent.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "platform/Keystrokes.h"
#include "platform/Platform.h"
#include "platform/ShieldDisplay.h"
#include "platform/Workspace.h"
#include "platform/linux/LinuxPlatform.h"

using namespace std::chrono_literals;

int runTestSubprogram(int argc, char **argv)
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

    const auto tellFront = [](const std::optional<RunningApplication> &front) {
        std::printf("front %lld\n", front ? static_cast<long long>(front->processId) : 0LL);
        std::fflush(stdout);
    };
    QObject::connect(&Platform::workspace(), &Workspace::applicationActivated, &app,
                     [&](const RunningApplication &front) { tellFront(front); });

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
        const QByteArray command(buffer, int(size));
        if (command.startsWith("front")) {
            tellFront(Platform::workspace().frontmostApplication());
            return;
        }
        if (shield && command.startsWith("close tab under the shield")) {
            const std::optional<RunningApplication> front = Platform::workspace().frontmostApplication();
            if (front && Platform::keystrokes().sendCloseTab(front->processId)) {
                std::printf("closed tab under the shield\n");
                std::fflush(stdout);
            }
            return;
        }
        const bool closeTab = command.startsWith("close tab");
        if (!shield || !(command.startsWith("unlock") || closeTab))
            return;
        // As the shield manager ends it: the fade, the button's action at once, the window after the fade.
        shield->fadeOut(ShieldWindowManager::fadeOutDuration);
        const std::optional<RunningApplication> front = Platform::workspace().frontmostApplication();
        if (closeTab && front && Platform::keystrokes().sendCloseTab(front->processId)) {
            std::printf("closed tab\n");
            std::fflush(stdout);
        }
        QTimer::singleShot(ShieldWindowManager::fadeOutDuration, &app, [&shield, closeTab] {
            shield.reset();
            if (!closeTab) {
                std::printf("unlocked\n");
                std::fflush(stdout);
            }
        });
    });
    return app.exec();
}

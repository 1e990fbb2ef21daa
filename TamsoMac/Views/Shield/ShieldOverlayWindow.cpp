#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"

#include <QWindow>

#include <utility>

#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "platform/Platform.h"
#include "platform/ShieldDisplay.h"

ShieldOverlayWindow::ShieldOverlayWindow(const ShieldContent &content, const QRect &frame,
                                         ShieldWindowManager::Action onUnlock, ShieldWindowManager::Action onDismiss)
    : m_view(std::make_unique<ShieldOverlayView>(content, std::move(onUnlock), std::move(onDismiss)))
    , m_fade(new WindowFade(m_view.get(), this))
{
    ShieldDisplay &display = Platform::shieldDisplay();
    m_view->setWindowFlags(display.windowFlags());
    m_view->setAttribute(Qt::WA_ShowWithoutActivating);
    m_view->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    m_view->setAttribute(Qt::WA_TranslucentBackground);
    m_view->setWindowTitle(QStringLiteral("tamso"));
    m_view->setGeometry(frame);
    m_view->setWindowOpacity(0.0);
    m_view->prepare();
    m_view->show();
    // The window itself is never activated (a window manager would lose track of the app in front);
    // the display takes the keyboard for it, so nothing typed reaches the app it covers.
    m_keepOnTop = display.keepOnTopWithFocus(m_view->windowHandle());
}

ShieldOverlayWindow::~ShieldOverlayWindow()
{
    delete m_fade;
    m_fade = nullptr;
    m_keepOnTop.reset();
    m_view->hide();
}

void ShieldOverlayWindow::install(ShieldWindowManager *manager)
{
    manager->setWindowFactory([](const ShieldContent &content, const QRect &frame, ShieldWindowManager::Action onUnlock,
                                 ShieldWindowManager::Action onDismiss) {
        return std::make_unique<ShieldOverlayWindow>(content, frame, std::move(onUnlock), std::move(onDismiss));
    });
}

void ShieldOverlayWindow::fadeIn(std::chrono::milliseconds duration)
{
    m_fade->fadeTo(1.0, duration);
}

void ShieldOverlayWindow::fadeOut(std::chrono::milliseconds duration)
{
    // Going: the keyboard goes back to the app at once, before the button's action runs (a close-tab
    // keystroke must reach the browser), and nothing needs keeping on top for the fade.
    m_keepOnTop.reset();
    m_fade->fadeTo(0.0, duration);
}

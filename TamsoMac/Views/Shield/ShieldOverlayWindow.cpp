#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"

#include <QWindow>

#include <utility>

#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "platform/Platform.h"
#include "platform/ShieldDisplay.h"

ShieldWindowKeeper::ShieldWindowKeeper(QObject *parent)
    : QObject(parent)
{
}

ShieldWindowKeeper::~ShieldWindowKeeper()
{
    m_letGo.cancel();
}

std::unique_ptr<ShieldOverlayView> ShieldWindowKeeper::take()
{
    m_letGo.cancel();
    return std::move(m_view);
}

void ShieldWindowKeeper::keep(std::unique_ptr<ShieldOverlayView> view)
{
    m_view = std::move(view);
    m_letGo.cancel();
    // Its pixels are a screenful of memory: a window that no shield wants for long goes.
    m_letGo = Scheduler::current().after(keptFor, this, [this] { m_view.reset(); });
}

ShieldOverlayWindow::ShieldOverlayWindow(const ShieldContent &content, const QRect &frame,
                                         ShieldWindowManager::Action onUnlock, ShieldWindowManager::Action onDismiss,
                                         ShieldWindowKeeper *keeper)
    : m_keeper(keeper)
{
    ShieldDisplay &display = Platform::shieldDisplay();
    // Where nothing composes the desktop, a window with an alpha channel looks the same as an opaque
    // one but makes the X server keep a screenful of its pixels apart and compose them onto the
    // screen, which it allocates afresh each time the window maps.
    const bool translucent = display.showsTranslucentWindows();
    if (keeper)
        m_view = keeper->take();
    // A compositing manager came or went since the kept window was made.
    if (m_view && m_view->testAttribute(Qt::WA_TranslucentBackground) != translucent)
        m_view.reset();
    if (m_view) {
        m_view->setContent(content, std::move(onUnlock), std::move(onDismiss));
    } else {
        m_view = std::make_unique<ShieldOverlayView>(content, std::move(onUnlock), std::move(onDismiss));
        m_view->setWindowFlags(display.windowFlags());
        m_view->setAttribute(Qt::WA_ShowWithoutActivating);
        m_view->setAttribute(Qt::WA_X11DoNotAcceptFocus);
        m_view->setAttribute(Qt::WA_TranslucentBackground, translucent);
        m_view->setWindowTitle(QStringLiteral("tamso"));
    }
    m_fade = new WindowFade(m_view.get(), this);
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
    if (m_keeper)
        m_keeper->keep(std::move(m_view));
}

void ShieldOverlayWindow::install(ShieldWindowManager *manager)
{
    // One keeper per manager, however often the windows are installed; it goes with the manager.
    ShieldWindowKeeper *keeper = manager->findChild<ShieldWindowKeeper *>(QString(), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new ShieldWindowKeeper(manager);
    manager->setWindowFactory([keeper = QPointer<ShieldWindowKeeper>(keeper)](
                                  const ShieldContent &content, const QRect &frame,
                                  ShieldWindowManager::Action onUnlock, ShieldWindowManager::Action onDismiss) {
        return std::make_unique<ShieldOverlayWindow>(content, frame, std::move(onUnlock), std::move(onDismiss),
                                                     keeper.data());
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

#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"

#include <QWindow>

#include <algorithm>
#include <utility>

#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/ShieldDisplay.h"

ShieldOverlayWindow::ShieldOverlayWindow(const ShieldContent &content, const QRect &frame,
                                         ShieldWindowManager::Action onUnlock, ShieldWindowManager::Action onDismiss)
    : m_view(std::make_unique<ShieldOverlayView>(content, std::move(onUnlock), std::move(onDismiss)))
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
    m_keepOnTop = display.keepOnTop(m_view->windowHandle());
}

ShieldOverlayWindow::~ShieldOverlayWindow()
{
    m_fadeFrames.cancel();
    m_fadeEnd.cancel();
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
    fadeTo(1.0, duration);
}

void ShieldOverlayWindow::fadeOut(std::chrono::milliseconds duration)
{
    fadeTo(0.0, duration);
}

void ShieldOverlayWindow::fadeTo(qreal opacity, std::chrono::milliseconds duration)
{
    m_fadeFrames.cancel();
    m_fadeEnd.cancel();
    m_fadeFrom = m_view->windowOpacity();
    m_fadeTarget = opacity;
    m_fadeStart = Clock::current().monotonic();
    m_fadeDuration = duration;
    if (duration <= std::chrono::milliseconds(0)) {
        m_view->setWindowOpacity(opacity);
        return;
    }
    m_fadeFrames = Scheduler::current().every(fadeFrameInterval, this, [this] { stepFade(); });
    m_fadeEnd = Scheduler::current().after(duration, this, [this] {
        m_fadeFrames.cancel();
        m_view->setWindowOpacity(m_fadeTarget);
    });
}

void ShieldOverlayWindow::stepFade()
{
    const double elapsed = double((Clock::current().monotonic() - m_fadeStart).count());
    const double progress = std::clamp(elapsed / double(m_fadeDuration.count()), 0.0, 1.0);
    m_view->setWindowOpacity(m_fadeFrom + (m_fadeTarget - m_fadeFrom) * progress);
}

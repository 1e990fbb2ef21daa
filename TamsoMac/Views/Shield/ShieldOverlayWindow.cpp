#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"

#include <QVariantAnimation>
#include <QWindow>

#include <utility>

#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "platform/Platform.h"
#include "platform/ShieldDisplay.h"

ShieldOverlayWindow::ShieldOverlayWindow(const ShieldContent &content, const QRect &frame,
    ShieldWindowManager::Action onUnlock, ShieldWindowManager::Action onDismiss)
    : m_view(std::make_unique<ShieldOverlayView>(content, std::move(onUnlock), std::move(onDismiss)))
    , m_fade(new QVariantAnimation(this))
{
    ShieldDisplay &display = Platform::shieldDisplay();
    m_view->setWindowFlags(display.windowFlags());
    m_view->setAttribute(Qt::WA_ShowWithoutActivating);
    m_view->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    m_view->setAttribute(Qt::WA_TranslucentBackground);
    m_view->setWindowTitle(QStringLiteral("tamso"));
    m_view->setGeometry(frame);
    m_view->setWindowOpacity(0.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { m_view->setWindowOpacity(value.toReal()); });
    m_view->show();
    m_keepOnTop = display.keepOnTop(m_view->windowHandle());
}

ShieldOverlayWindow::~ShieldOverlayWindow()
{
    m_fade->stop();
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
    m_fade->stop();
    m_fade->setStartValue(m_view->windowOpacity());
    m_fade->setEndValue(opacity);
    m_fade->setDuration(int(duration.count()));
    m_fade->start();
}

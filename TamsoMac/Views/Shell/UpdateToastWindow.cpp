#include "TamsoMac/Views/Shell/UpdateToastWindow.h"

#include "TamsoMac/Components/WindowFade.h"
#include "TamsoMac/Views/Shell/UpdateToastView.h"
#include "platform/Platform.h"
#include "platform/ShieldDisplay.h"

UpdateToastWindow::UpdateToastWindow(UpdateToastModel *model, const QRect &frame)
    : m_view(std::make_unique<UpdateToastView>(model))
    , m_fade(new WindowFade(m_view.get(), this))
{
    // Above the other windows and never focused, like the shield; unlike it, the toast does not fight
    // to stay on top: it is gone in seconds.
    m_view->setWindowFlags(Platform::shieldDisplay().windowFlags());
    m_view->setAttribute(Qt::WA_ShowWithoutActivating);
    m_view->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    m_view->setAttribute(Qt::WA_TranslucentBackground);
    m_view->setWindowTitle(QStringLiteral("tamso"));
    m_view->setGeometry(frame);
    m_view->setWindowOpacity(0.0);
    m_view->show();
    m_view->raise();
}

UpdateToastWindow::~UpdateToastWindow()
{
    delete m_fade;
    m_fade = nullptr;
    m_view->hide();
}

void UpdateToastWindow::install(UpdateToastController *controller)
{
    controller->setPanelFactory(
        [](UpdateToastModel *model, const QRect &frame) { return std::make_unique<UpdateToastWindow>(model, frame); });
}

void UpdateToastWindow::fadeIn(std::chrono::milliseconds duration)
{
    m_fade->fadeTo(1.0, duration);
}

void UpdateToastWindow::fadeOut(std::chrono::milliseconds duration)
{
    m_fade->fadeTo(0.0, duration);
}

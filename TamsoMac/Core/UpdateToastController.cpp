#include "TamsoMac/Core/UpdateToastController.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <cmath>

UpdateToastController::UpdateToastController(QObject *parent)
    : QObject(parent)
    , m_model(new UpdateToastModel(this))
    , m_screenArea([]() -> std::optional<QRect> {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return std::nullopt;
        return screen->availableGeometry();
    })
{
}

UpdateToastController::~UpdateToastController()
{
    m_autoDismiss.cancel();
}

QRect UpdateToastController::panelFrame(const QRect &visibleFrame)
{
    return QRect(visibleFrame.x() + visibleFrame.width() - panelSize.width() - screenMargin,
                 visibleFrame.y() + visibleFrame.height() - panelSize.height() - screenMargin, panelSize.width(),
                 panelSize.height());
}

void UpdateToastController::show(const UpdateToastState &state, std::optional<double> seconds, Action onUpdate,
                                 Action onDismiss)
{
    Scheduler::current().post(
        this, [this, state, seconds, onUpdate = std::move(onUpdate), onDismiss = std::move(onDismiss)]() mutable {
            m_model->setState(state);
            m_model->setOnUpdate(std::move(onUpdate));
            QPointer<UpdateToastController> self(this);
            m_model->setOnDismiss([self, onDismiss = std::move(onDismiss)] {
                if (onDismiss)
                    onDismiss();
                if (self)
                    self->dismiss();
            });
            presentPanelIfNeeded();
            scheduleAutoDismiss(seconds);
        });
}

void UpdateToastController::update(const UpdateToastState &state)
{
    Scheduler::current().post(this, [this, state] {
        if (m_panel)
            m_model->setState(state);
    });
}

void UpdateToastController::dismiss()
{
    Scheduler::current().post(this, [this] {
        m_autoDismiss.cancel();
        if (!m_panel)
            return;
        // The panel leaves at once as far as the controller knows; it only stays to fade out.
        std::shared_ptr<UpdateToastPanel> leaving(m_panel.release());
        leaving->fadeOut(fadeOutDuration);
        Scheduler::current().after(fadeOutDuration, this, [leaving]() mutable { leaving.reset(); });
    });
}

void UpdateToastController::presentPanelIfNeeded()
{
    if (m_panel || !m_panelFactory)
        return;
    const std::optional<QRect> area = m_screenArea ? m_screenArea() : std::nullopt;
    if (!area)
        return;
    m_panel = m_panelFactory(m_model, panelFrame(*area));
    if (m_panel)
        m_panel->fadeIn(fadeInDuration);
}

void UpdateToastController::scheduleAutoDismiss(std::optional<double> seconds)
{
    m_autoDismiss.cancel();
    if (!seconds)
        return;
    const auto delay = std::chrono::milliseconds(std::llround(std::max(0.0, *seconds) * 1000));
    m_autoDismiss = Scheduler::current().after(delay, this, [this] { dismiss(); });
}

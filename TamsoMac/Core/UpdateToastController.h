#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "TamsoMac/Core/UpdateToastModel.h"
#include "platform/Scheduler.h"

// A toast window on screen, made by the view layer for the controller: shown at opacity 0 when made,
// faded by the controller, ordered out and released when destroyed.
class UpdateToastPanel
{
public:
    virtual ~UpdateToastPanel() = default;

    virtual void fadeIn(std::chrono::milliseconds duration) = 0;
    virtual void fadeOut(std::chrono::milliseconds duration) = 0;
};

// The one small floating toast of the update client, in the bottom-right corner of the main screen.
// It never takes the focus. show, update and dismiss never act inside the caller: each is queued onto
// a later turn of the event loop, so they take effect in the order asked, after the updater's
// callback has returned.
class UpdateToastController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateToastController)

public:
    using Action = UpdateToastModel::Action;
    // Makes the panel that shows the model inside frame (screen coordinates).
    using PanelFactory = std::function<std::unique_ptr<UpdateToastPanel>(UpdateToastModel *model, const QRect &frame)>;
    // The part of the main screen that windows may use; none without a screen.
    using ScreenArea = std::function<std::optional<QRect>()>;

    static constexpr QSize panelSize {340, 96};
    static constexpr int screenMargin = 20;
    static constexpr std::chrono::milliseconds fadeInDuration {250};
    static constexpr std::chrono::milliseconds fadeOutDuration {200};

    explicit UpdateToastController(QObject *parent = nullptr);
    ~UpdateToastController() override;

    // The view layer installs its panel maker at start; without one no toast shows, as without a
    // screen. The screen area is the primary screen's unless replaced (tests).
    void setPanelFactory(PanelFactory factory) { m_panelFactory = std::move(factory); }
    void setScreenArea(ScreenArea area) { m_screenArea = std::move(area); }

    // Where the toast goes in a screen's usable area: its bottom-right corner, 20 points in.
    static QRect panelFrame(const QRect &visibleFrame);

    // Shows a state, reusing the toast on screen or bringing one in. After `seconds` the toast goes
    // by itself; none cancels a pending automatic dismissal. "later" always closes the toast after
    // running onDismiss.
    void show(const UpdateToastState &state, std::optional<double> seconds = {}, Action onUpdate = {},
              Action onDismiss = {});
    // A new state for the toast on screen; dropped while none is.
    void update(const UpdateToastState &state);
    // Fades the toast out; with none on screen only a pending automatic dismissal is cancelled.
    void dismiss();

    UpdateToastModel *model() const { return m_model; }
    // Whether a toast is on screen (not counting one fading out).
    bool hasPanel() const { return bool(m_panel); }
    UpdateToastPanel *panel() const { return m_panel.get(); }
    bool hasAutoDismissPending() const { return m_autoDismiss.isActive(); }

private:
    void presentPanelIfNeeded();
    void scheduleAutoDismiss(std::optional<double> seconds);

    UpdateToastModel *m_model;
    std::unique_ptr<UpdateToastPanel> m_panel;
    ScheduledTask m_autoDismiss;
    PanelFactory m_panelFactory;
    ScreenArea m_screenArea;
};

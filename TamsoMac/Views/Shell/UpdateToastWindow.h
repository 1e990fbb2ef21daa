#pragma once

#include <QObject>

#include <memory>

#include "TamsoMac/Core/UpdateToastController.h"

class UpdateToastView;
class WindowFade;

// The update toast's window: frameless and above the others, shown without activating the app, so it
// never takes the keyboard from whatever the user is doing.
class UpdateToastWindow final : public QObject, public UpdateToastPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateToastWindow)

public:
    UpdateToastWindow(UpdateToastModel *model, const QRect &frame);
    ~UpdateToastWindow() override;

    // Makes the controller show its toasts in windows of this class.
    static void install(UpdateToastController *controller);

    UpdateToastView *view() const { return m_view.get(); }

    void fadeIn(std::chrono::milliseconds duration) override;
    void fadeOut(std::chrono::milliseconds duration) override;

private:
    std::unique_ptr<UpdateToastView> m_view;
    WindowFade *m_fade;
};

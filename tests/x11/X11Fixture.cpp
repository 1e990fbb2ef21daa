#include "X11Fixture.h"

#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <optional>

#include <xcb/xtest.h>

#include "platform/linux/ShieldWindowSupport.h"

std::unique_ptr<QProcess> X11Test::startTamso(const QProcessEnvironment &settings)
{
    auto app = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(settings);
    app->setProcessEnvironment(environment);
    app->setProgram(QStringLiteral(TAMSO_BINARY_DIR "/tamso"));
    app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app->start();
    if (!app->waitForStarted(5000))
        return nullptr;
    return app;
}

xcb_window_t X11Test::inputFocus()
{
    xcb_connection_t *c = x()->connection();
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    free(reply);
    return focus;
}

void X11Test::clickOnScreen(QPoint at)
{
    xcb_connection_t *c = x()->connection();
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x()->root(), int16_t(at.x()), int16_t(at.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    x()->flush();
}

bool X11Test::showAsShield(QWidget &shield)
{
    const std::optional<QRect> screen = ShieldWindowSupport::mainScreenGeometry();
    if (!screen)
        return false;
    shield.setWindowFlags(ShieldWindowSupport::windowFlags());
    shield.setAttribute(Qt::WA_ShowWithoutActivating);
    shield.setAttribute(Qt::WA_X11DoNotAcceptFocus);
    shield.setGeometry(*screen);
    shield.show();
    return waitUntil([&] { return shield.windowHandle() && shield.windowHandle()->isExposed(); });
}

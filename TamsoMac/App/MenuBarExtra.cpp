#include "TamsoMac/App/MenuBarExtra.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

#include <algorithm>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Shell/MenuBarLabel.h"
#include "TamsoMac/Views/Shell/MenuBarView.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

using namespace std::chrono_literals;

namespace {

// A click on the icon while the panel is open first closes the panel (a click outside a popup);
// the same click must not open it again.
constexpr auto kReopenGuard = 300ms;

} // namespace

MenuBarExtra::MenuBarExtra(std::function<void()> openMainWindow, std::function<void()> quit, QObject *parent)
    : QObject(parent)
    , m_openMainWindow(std::move(openMainWindow))
    , m_quit(std::move(quit))
    , m_tray(new QSystemTrayIcon(this))
    , m_menu(new QMenu())
{
    m_menu->addAction(tamsoText(QStringLiteral("open tamso")), this, [this] {
        if (m_openMainWindow)
            m_openMainWindow();
    });
    m_quitAction = m_menu->addAction(tamsoText(QStringLiteral("quit")), this, [this] {
        if (m_quit)
            m_quit();
    });
    // As in the panel, no quit is offered while a hard session runs. The session's start and end
    // announce themselves; the menu checks again as it opens, since the end may pass unannounced.
    connect(m_menu, &QMenu::aboutToShow, this, &MenuBarExtra::refreshMenu);
    connect(AppBlocker::shared(), &AppBlocker::changed, this, &MenuBarExtra::refreshMenu);
    refreshMenu();
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            togglePanel();
    });

    connect(UserDefaults::standard(), &UserDefaults::changed, this, [this](const QString &key) {
        if (key == showMenuBarIconKey)
            syncInsertion();
        else if (key == MenuBarLabel::showMinutesKey)
            refreshLabel();
    });
    connect(ScreenTimeTracker::shared(), &ScreenTimeTracker::totalSocialSecondsTodayChanged, this,
            &MenuBarExtra::refreshLabel);
    refreshLabel();
    syncInsertion();
}

MenuBarExtra::~MenuBarExtra()
{
    if (m_panel)
        delete m_panel;
    delete m_menu;
}

bool MenuBarExtra::showMenuBarIcon()
{
    return UserDefaults::standard()->boolValue(showMenuBarIconKey, true);
}

bool MenuBarExtra::isInserted() const
{
    return m_tray->isVisible();
}

bool MenuBarExtra::isVisibleInTray() const
{
    return isInserted() && QSystemTrayIcon::isSystemTrayAvailable();
}

MenuBarView *MenuBarExtra::panel() const
{
    return m_panel;
}

void MenuBarExtra::showPanel()
{
    if (m_panel) {
        m_panel->raise();
        return;
    }
    QPointer<MenuBarExtra> self(this);
    auto *panel = new MenuBarView(
        [self] {
            if (!self)
                return;
            self->hidePanel();
            if (self->m_openMainWindow)
                self->m_openMainWindow();
        },
        [self] {
            if (!self)
                return;
            self->hidePanel();
            if (self->m_quit)
                self->m_quit();
        });
    panel->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QObject::destroyed, this, [this] { m_panelClosedAt = Clock::current().monotonic(); });
    m_panel = panel;
    panel->adjustSize();

    const QRect trayGeometry = m_tray->geometry();
    QScreen *screen = trayGeometry.isValid() ? QGuiApplication::screenAt(trayGeometry.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    panel->move(panelPosition(trayGeometry, panel->size(), available));
    panel->show();
    panel->activateWindow();
}

void MenuBarExtra::hidePanel()
{
    if (m_panel)
        m_panel->close();
}

void MenuBarExtra::togglePanel()
{
    if (m_panel) {
        hidePanel();
        return;
    }
    if (m_panelClosedAt && Clock::current().monotonic() - *m_panelClosedAt < kReopenGuard)
        return;
    showPanel();
}

QPoint MenuBarExtra::panelPosition(const QRect &trayGeometry, const QSize &panelSize, const QRect &available)
{
    const int maxX = std::max(available.left(), available.right() + 1 - panelSize.width());
    const int maxY = std::max(available.top(), available.bottom() + 1 - panelSize.height());
    if (!trayGeometry.isValid() || trayGeometry.isEmpty())
        return QPoint(std::max(available.left(), maxX - 8), available.top() + 8);
    const int x
        = std::clamp(trayGeometry.x() + trayGeometry.width() / 2 - panelSize.width() / 2, available.left(), maxX);
    const bool trayAtBottom = trayGeometry.center().y() > available.center().y();
    const int y
        = trayAtBottom ? trayGeometry.top() - panelGap - panelSize.height() : trayGeometry.bottom() + 1 + panelGap;
    return QPoint(x, std::clamp(y, available.top(), maxY));
}

void MenuBarExtra::syncInsertion()
{
    const bool show = showMenuBarIcon();
    if (!show)
        hidePanel();
    m_tray->setVisible(show);
}

void MenuBarExtra::refreshMenu()
{
    const AppBlocker *blocker = AppBlocker::shared();
    m_quitAction->setVisible(
        !MenuBarView::isHardActive(blocker->currentMode(), blocker->hardSession(), Clock::current().now()));
}

void MenuBarExtra::refreshLabel()
{
    const std::optional<QString> text = MenuBarLabel::text(ScreenTimeTracker::shared()->totalSocialSecondsToday());
    // The tracker publishes every few seconds; the icon changes at most once a minute.
    if (m_labelDrawn && text == m_labelText)
        return;
    m_labelText = text;
    m_labelDrawn = true;
    QIcon icon;
    // Every size a tray commonly asks for, doubled ones included: a pixmap scaled to another size
    // blurs the small figures.
    for (int side : {16, 20, 22, 24, 32, 40, 44, 48, 64})
        icon.addPixmap(QPixmap::fromImage(MenuBarLabel::image(text, side)));
    m_tray->setIcon(icon);
    m_tray->setToolTip(text ? QStringLiteral("tamso — ") + *text : QStringLiteral("tamso"));
}

#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class MenuBarView;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The application's item in the desktop's tray: the pause symbol with today's social time drawn into
// it, present while "showMenuBarIcon" is on. A click opens the dark panel beside the icon; the
// icon's menu offers the same two ways on, for trays that only show menus (quit, as in the panel, not
// during a hard session).
class MenuBarExtra final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuBarExtra)

public:
    static inline const QString showMenuBarIconKey = QStringLiteral("showMenuBarIcon");
    static constexpr int panelGap = 4;

    MenuBarExtra(std::function<void()> openMainWindow, std::function<void()> quit, QObject *parent = nullptr);
    ~MenuBarExtra() override;

    // The setting, default on.
    static bool showMenuBarIcon();
    // The item is inserted: the setting is on (whether the desktop has a tray to show it is another
    // matter, see isVisibleInTray).
    bool isInserted() const;
    // Whether the user can see and reach the item now.
    bool isVisibleInTray() const;
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    // The text drawn into the icon now, none when only the symbol shows.
    std::optional<QString> labelText() const { return m_labelText; }

    void showPanel();
    void hidePanel();
    void togglePanel();
    MenuBarView *panel() const;

    // Where the panel goes: below the tray icon (above it when the tray sits in the lower half of the
    // screen), centred on it and kept on the screen; in the top-right corner when the tray gives no
    // geometry.
    static QPoint panelPosition(const QRect &trayGeometry, const QSize &panelSize, const QRect &available);

private:
    void syncInsertion();
    void refreshLabel();
    void refreshMenu();

    std::function<void()> m_openMainWindow;
    std::function<void()> m_quit;
    QSystemTrayIcon *m_tray;
    QMenu *m_menu;
    QAction *m_quitAction = nullptr;
    QPointer<MenuBarView> m_panel;
    std::optional<QString> m_labelText;
    bool m_labelDrawn = false;
    std::optional<std::chrono::milliseconds> m_panelClosedAt;
};

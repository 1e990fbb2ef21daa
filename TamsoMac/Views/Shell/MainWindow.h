#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Views/Shell/SidebarItem.h"

class MainWindowSidebar;
class QVariantAnimation;
class Sheet;
class TamsoAnimatedBackground;

// The content of the application's window once onboarding is done: the sidebar with its sections and
// the selected section's page over the aura-tinted background. It presents the session summaries,
// the pairing sheet and the aura sheet, and keeps the user on the dashboard while the first-day
// tutorial is still before its claim step.
class MainWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    static constexpr int pageTopPadding = 14;
    static constexpr int backgroundFadeMilliseconds = 1200;
    static const QSize summarySheetSize;
    static const QSize pairingSheetSize;
    static const QSize auraSheetSize;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    SidebarItem selectedItem() const { return m_selectedItem; }
    // The sidebar's selection: a repeat changes nothing; during the tutorial lock the selection stays
    // and the avatar answers with its next blocked-tap reply.
    void setSidebarSelection(SidebarItem item);

    bool isWelcomeTutorialLock() const;
    static bool isWelcomeTutorialLock(bool tutorialActive, MacWelcomeDialogManager::Step step);

    // The accent of every screen: the aura level's glow for the streak, the brand colour below 1 day.
    static QColor auraColor(qint64 streak);
    QColor auraColor() const;

    // The logo of the sidebar's header, read from the bundle on each call; null when the bundle has none.
    static QImage appLogo();

    bool showQRPairing() const { return m_showQRPairing; }
    void setShowQRPairing(bool show);
    bool showAuraInfo() const { return m_showAuraInfo; }
    void setShowAuraInfo(bool show);

    QWidget *currentPage() const { return m_page; }
    MainWindowSidebar *sidebar() const { return m_sidebar; }
    TamsoAnimatedBackground *background() const { return m_background; }

private:
    enum class SheetKind { soft, hard, surrender, pairing, aura };

    // Selects a section whatever the tutorial says.
    void select(SidebarItem item);
    void showPage();
    QWidget *makePage(SidebarItem item);
    bool pageNeedsRebuild() const;
    void refreshAura();
    void fadeBackgroundTo(const QList<QColor> &colors);

    void syncSummarySheet(SheetKind kind);
    void presentSheet(SheetKind kind, Sheet *sheet);
    void dismissSheet(SheetKind kind);
    void sheetClosed(SheetKind kind, Sheet *sheet);

    SidebarItem m_selectedItem = SidebarItem::dashboard;
    bool m_showQRPairing = false;
    bool m_showAuraInfo = false;

    MainWindowSidebar *m_sidebar;
    TamsoAnimatedBackground *m_background;
    QWidget *m_pageHost;
    QPointer<QWidget> m_page;
    SidebarItem m_pageItem = SidebarItem::dashboard;
    bool m_pageLinked = false;

    QList<QColor> m_backgroundColors;
    QVariantAnimation *m_backgroundFade;
    QList<QColor> m_fadeFrom;
    QList<QColor> m_fadeTo;

    QPointer<Sheet> m_sheets[5];
};

#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Components/GlassPainting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Dashboard/DashboardView.h"
#include "TamsoMac/Views/Dashboard/MacAuraInfoSheet.h"
#include "TamsoMac/Views/Focus/MacHardCompleteSheet.h"
#include "TamsoMac/Views/Focus/MacPostSurrenderSheet.h"
#include "TamsoMac/Views/Focus/MacSoftSessionSummarySheet.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"
#include "TamsoMac/Views/Onboarding/MacPermissionsSheet.h"
#include "TamsoMac/Views/Shell/MainWindowSidebar.h"
#include "TamsoMac/Views/Shell/SettingsView.h"
#include "TamsoMac/Views/Social/MacChallengesView.h"
#include "TamsoMac/Views/Social/MacFriendsView.h"
#include "TamsoMac/Views/Social/MacLeaderboardView.h"
#include "TamsoMac/Views/Social/MacLinkAccountView.h"
#include "TamsoMac/Views/Social/MacQRPairingView.h"
#include "TamsoMac/Views/Stats/ChartsView.h"

using GlassPainting::mix;

namespace {

bool isSocial(SidebarItem item)
{
    return item == SidebarItem::challenges || item == SidebarItem::friends || item == SidebarItem::leaderboard;
}

bool isLinked()
{
    return MacAccountManager::shared()->linkedUid().has_value();
}

} // namespace

const QSize MainWindow::summarySheetSize(460, 720);
const QSize MainWindow::pairingSheetSize(460, 640);
const QSize MainWindow::auraSheetSize(520, 720);

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
    , m_sidebar(new MainWindowSidebar(this))
    , m_background(nullptr)
    , m_pageHost(nullptr)
    , m_backgroundFade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("MainWindow"));
    // The observed models exist from here on, whichever page is shown.
    SessionSummaryWindowManager *summaries = SessionSummaryWindowManager::shared();
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    MacAccountManager *account = MacAccountManager::shared();
    MacDayStreakManager *streak = MacDayStreakManager::shared();
    Q_UNUSED(tutorial);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    splitter->addWidget(m_sidebar);

    auto *detail = new QWidget(splitter);
    auto *stack = new QGridLayout(detail);
    stack->setContentsMargins(0, 0, 0, 0);
    m_backgroundColors = AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(streak->currentStreak()));
    m_background = new TamsoAnimatedBackground(m_backgroundColors, 1.0, true, detail);
    stack->addWidget(m_background, 0, 0);
    m_pageHost = new QWidget(detail);
    auto *pageLayout = new QVBoxLayout(m_pageHost);
    pageLayout->setContentsMargins(0, pageTopPadding, 0, 0);
    stack->addWidget(m_pageHost, 0, 0);
    splitter->addWidget(detail);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({MainWindowSidebar::idealWidth, 10000});

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    m_sidebar->setLogo(appLogo());
    m_sidebar->setStoreQR(MacOnboardingView::appStoreQR());
    connect(m_sidebar, &MainWindowSidebar::itemRequested, this, &MainWindow::setSidebarSelection);
    connect(m_sidebar, &MainWindowSidebar::auraButtonClicked, this, [this] { setShowAuraInfo(true); });

    m_backgroundFade->setDuration(backgroundFadeMilliseconds);
    m_backgroundFade->setEasingCurve(QEasingCurve::InOutQuad);
    m_backgroundFade->setStartValue(0.0);
    m_backgroundFade->setEndValue(1.0);
    connect(m_backgroundFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        QList<QColor> colors;
        for (qsizetype i = 0; i < m_fadeTo.size(); ++i)
            colors.append(mix(m_fadeFrom.value(i, m_fadeTo.at(i)), m_fadeTo.at(i), value.toReal()));
        m_backgroundColors = colors;
        m_background->setColors(colors);
    });

    connect(streak, &MacDayStreakManager::currentStreakChanged, this, &MainWindow::refreshAura);
    connect(account, &MacAccountManager::linkedUidChanged, this, [this] {
        if (pageNeedsRebuild())
            showPage();
    });
    connect(summaries, &SessionSummaryWindowManager::softSummaryChanged, this,
            [this] { syncSummarySheet(SheetKind::soft); });
    connect(summaries, &SessionSummaryWindowManager::hardSummaryChanged, this,
            [this] { syncSummarySheet(SheetKind::hard); });
    connect(summaries, &SessionSummaryWindowManager::surrenderSummaryChanged, this,
            [this] { syncSummarySheet(SheetKind::surrender); });

    refreshAura();
    showPage();
    syncSummarySheet(SheetKind::soft);
    syncSummarySheet(SheetKind::hard);
    syncSummarySheet(SheetKind::surrender);
}

MainWindow::~MainWindow()
{
    // The sheets live on the window's sheet layer, which may outlive this content.
    for (const QPointer<Sheet> &sheet : m_sheets) {
        if (sheet) {
            sheet->disconnect(this);
            sheet->dismiss();
        }
    }
}

void MainWindow::setSidebarSelection(SidebarItem item)
{
    if (item == m_selectedItem)
        return;
    if (isWelcomeTutorialLock()) {
        MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
        tutorial->setTemporaryMessage(tutorial->blockedTapPhrase());
        return;
    }
    select(item);
}

void MainWindow::select(SidebarItem item)
{
    if (item == m_selectedItem)
        return;
    m_selectedItem = item;
    m_sidebar->setSelectedItem(item);
    showPage();
}

bool MainWindow::isWelcomeTutorialLock() const
{
    const MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    return isWelcomeTutorialLock(tutorial->isActive(), tutorial->currentStep());
}

bool MainWindow::isWelcomeTutorialLock(bool tutorialActive, MacWelcomeDialogManager::Step step)
{
    return tutorialActive
        && MacWelcomeDialogManager::rawValue(step)
        < MacWelcomeDialogManager::rawValue(MacWelcomeDialogManager::Step::claimPrompt);
}

QColor MainWindow::auraColor(qint64 streak)
{
    if (const std::optional<AuraLevel> level = AuraLevel::getCurrentLevel(streak))
        return level->glowColor();
    return AppColors::brandPrimary();
}

QColor MainWindow::auraColor() const
{
    return auraColor(MacDayStreakManager::shared()->currentStreak());
}

QImage MainWindow::appLogo()
{
    // Read for each window rather than kept: the sidebar keeps its small copy, and a megabyte of
    // pixels would otherwise stay with the tray long after the window has gone.
    return Bundle::tamso().image(QStringLiteral("app_logo"), QStringLiteral("png"));
}

void MainWindow::setShowQRPairing(bool show)
{
    if (show == m_showQRPairing)
        return;
    m_showQRPairing = show;
    if (show)
        presentSheet(SheetKind::pairing,
                     new Sheet(new MacQRPairingView(MacAccountManager::shared()), pairingSheetSize));
    else
        dismissSheet(SheetKind::pairing);
}

void MainWindow::setShowAuraInfo(bool show)
{
    if (show == m_showAuraInfo)
        return;
    m_showAuraInfo = show;
    if (show)
        presentSheet(SheetKind::aura, new Sheet(new MacAuraInfoSheet(MacDayStreakManager::shared()), auraSheetSize));
    else
        dismissSheet(SheetKind::aura);
}

void MainWindow::showPage()
{
    // The old page may be the one asking for the change, from inside its own callback: it leaves the
    // screen now and is deleted once that callback has returned.
    if (m_page) {
        m_page->hide();
        m_pageHost->layout()->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_pageItem = m_selectedItem;
    m_pageLinked = isLinked();
    m_page = makePage(m_selectedItem);
    m_pageHost->layout()->addWidget(m_page);
}

QWidget *MainWindow::makePage(SidebarItem item)
{
    const auto placeholder = [this](const QString &icon, const QString &title, const QString &subtitle) {
        return new MacLinkAccountView(icon, tamsoText(title), tamsoText(subtitle), auraColor(),
                                      [this] { setShowQRPairing(true); });
    };
    switch (item) {
    case SidebarItem::dashboard:
        // Not through the tutorial lock: the dashboard withholds the action itself while it must.
        return new DashboardView(ScreenTimeTracker::shared(), AppBlocker::shared(),
                                 [this] { select(SidebarItem::charts); });
    case SidebarItem::charts:
        return new ChartsView(ScreenTimeTracker::shared(), AppBlocker::shared());
    case SidebarItem::challenges:
        if (isLinked())
            return new MacChallengesView();
        return placeholder(QStringLiteral("trophy.fill"), QStringLiteral("challenges"),
                           QStringLiteral("bet tokens with friends — whoever scrolls less wins the pot."));
    case SidebarItem::friends:
        if (isLinked())
            return new MacFriendsView();
        return placeholder(QStringLiteral("person.2.fill"), QStringLiteral("friends"),
                           QStringLiteral("add friends and keep each other accountable."));
    case SidebarItem::leaderboard:
        if (isLinked())
            return new MacLeaderboardView();
        return placeholder(QStringLiteral("crown.fill"), QStringLiteral("leaderboard"),
                           QStringLiteral("see who's on top this week."));
    case SidebarItem::settings: {
        auto *settings = new SettingsView();
        connect(settings, &SettingsView::permissionsRequested, this,
                [this] { SheetHost::of(this)->present(new MacPermissionsSheet); });
        return settings;
    }
    }
    return new QWidget();
}

bool MainWindow::pageNeedsRebuild() const
{
    return isSocial(m_pageItem) && m_pageLinked != isLinked();
}

void MainWindow::refreshAura()
{
    const qint64 streak = MacDayStreakManager::shared()->currentStreak();
    const std::optional<AuraLevel> level = AuraLevel::getCurrentLevel(streak);
    m_sidebar->setAuraColor(auraColor(streak));
    m_sidebar->setAuraLevelName(level ? std::optional<QString>(level->name()) : std::nullopt);
    fadeBackgroundTo(AuraLevel::blobColorsForBackground(level));
    // The link card carries the accent; the linked pages read it themselves.
    if (m_page && isSocial(m_pageItem) && !m_pageLinked)
        showPage();
}

void MainWindow::fadeBackgroundTo(const QList<QColor> &colors)
{
    if (colors == m_fadeTo && m_backgroundFade->state() == QAbstractAnimation::Running)
        return;
    if (colors == m_backgroundColors)
        return;
    m_backgroundFade->stop();
    m_fadeFrom = m_backgroundColors;
    m_fadeTo = colors;
    if (!isVisible()) {
        // Nobody sees the fade: land on the new colours at once.
        m_backgroundColors = colors;
        m_background->setColors(colors);
        return;
    }
    m_backgroundFade->start();
}

void MainWindow::syncSummarySheet(SheetKind kind)
{
    SessionSummaryWindowManager *summaries = SessionSummaryWindowManager::shared();
    QPointer<MainWindow> self(this);
    const auto close = [self, kind] {
        if (self)
            self->dismissSheet(kind);
    };
    Sheet *sheet = nullptr;
    QUuid id;
    switch (kind) {
    case SheetKind::soft:
        if (const auto &summary = summaries->softSummary()) {
            id = summary->id;
            if (!m_sheets[int(kind)] || m_sheets[int(kind)]->property("summaryId").toUuid() != id)
                sheet = new Sheet(new MacSoftSessionSummarySheet(*summary, close), summarySheetSize);
        }
        break;
    case SheetKind::hard:
        if (const auto &summary = summaries->hardSummary()) {
            id = summary->id;
            if (!m_sheets[int(kind)] || m_sheets[int(kind)]->property("summaryId").toUuid() != id)
                sheet = new Sheet(new MacHardCompleteSheet(*summary, close), summarySheetSize);
        }
        break;
    case SheetKind::surrender:
        if (const auto &summary = summaries->surrenderSummary()) {
            id = summary->id;
            if (!m_sheets[int(kind)] || m_sheets[int(kind)]->property("summaryId").toUuid() != id)
                sheet = new Sheet(new MacPostSurrenderSheet(*summary, close), summarySheetSize);
        }
        break;
    default:
        return;
    }
    if (id.isNull()) {
        dismissSheet(kind);
        return;
    }
    if (sheet) {
        sheet->setProperty("summaryId", id);
        // Each summary has its own close button in its header.
        sheet->setShowsCloseButton(false);
        presentSheet(kind, sheet);
    }
}

void MainWindow::presentSheet(SheetKind kind, Sheet *sheet)
{
    QPointer<Sheet> older = m_sheets[int(kind)];
    m_sheets[int(kind)] = sheet;
    connect(sheet, &Sheet::dismissed, this, [this, kind, sheet] { sheetClosed(kind, sheet); });
    SheetHost *host = SheetHost::of(this);
    if (older)
        host->replace(older, sheet);
    else
        host->present(sheet);
}

void MainWindow::dismissSheet(SheetKind kind)
{
    if (Sheet *sheet = m_sheets[int(kind)])
        sheet->dismiss();
}

void MainWindow::sheetClosed(SheetKind kind, Sheet *sheet)
{
    // A sheet replaced by a newer one of its kind clears nothing.
    if (m_sheets[int(kind)] != sheet)
        return;
    m_sheets[int(kind)] = nullptr;
    SessionSummaryWindowManager *summaries = SessionSummaryWindowManager::shared();
    switch (kind) {
    case SheetKind::soft:
        summaries->setSoftSummary(std::nullopt);
        break;
    case SheetKind::hard:
        summaries->setHardSummary(std::nullopt);
        break;
    case SheetKind::surrender:
        summaries->setSurrenderSummary(std::nullopt);
        break;
    case SheetKind::pairing:
        m_showQRPairing = false;
        break;
    case SheetKind::aura:
        m_showAuraInfo = false;
        break;
    }
}

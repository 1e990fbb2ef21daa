#include "TamsoMac/Views/Focus/TamsoModeWindow.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Focus/ActiveHardCard.h"
#include "TamsoMac/Views/Focus/EscalatingInfoPopover.h"
#include "TamsoMac/Views/Focus/FocusActionButton.h"
#include "TamsoMac/Views/Focus/FocusCloseButton.h"
#include "TamsoMac/Views/Focus/FocusModeCard.h"
#include "TamsoMac/Views/Focus/FocusSheetWidgets.h"
#include "TamsoMac/Views/Focus/IdleHardCard.h"
#include "TamsoMac/Views/Focus/SoftBlockCard.h"
#include "TamsoMac/Views/Focus/SurrenderRitualView.h"
#include "TamsoMac/Views/Focus/TamsoModeWindowModel.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "platform/Clock.h"

using GlassPainting::white;

namespace {

// Takes the clicks around the doubling explainer: one of them, or Escape, closes it.
class PopoverLayer final : public QWidget
{
public:
    PopoverLayer(QWidget *parent, std::function<void()> onClose)
        : QWidget(parent)
        , m_onClose(std::move(onClose))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        m_onClose();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            m_onClose();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onClose;
};

} // namespace

const QSize TamsoModeWindow::sheetSize(480, 680);
const QSize TamsoModeWindow::minimumSheetSize(440, 560);
const QSize TamsoModeWindow::surrenderSheetSize(440, 560);

TamsoModeWindow::TamsoModeWindow(AppBlocker *blocker, QWidget *parent)
    : QWidget(parent)
    , m_blocker(blocker)
    , m_model(new TamsoModeWindowModel(blocker, this))
    , m_background(new TamsoAnimatedBackground({}, 1.0, false, this))
    , m_scroll(nullptr)
    , m_softCard(new SoftBlockCard(m_model))
    , m_idleHardCard(new IdleHardCard(m_model))
    , m_activeHardCard(new ActiveHardCard(blocker))
{
    setObjectName(QStringLiteral("TamsoModeWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(minimumSheetSize);
    m_background->setCornerRadius(Sheet::cornerRadius);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 24, 20, 24);
    column->setSpacing(16);
    column->addWidget(buildHeader());
    m_awarenessCard = buildAwarenessCard();
    column->addWidget(m_awarenessCard);
    column->addWidget(m_softCard);
    column->addWidget(m_idleHardCard);
    column->addWidget(m_activeHardCard);
    column->addStretch(1);
    m_scroll = FocusSheetWidgets::sheetScrollArea(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_background->lower();

    connect(m_model, &TamsoModeWindowModel::changed, this, &TamsoModeWindow::refresh);
    connect(m_blocker, &AppBlocker::changed, this, &TamsoModeWindow::refresh);
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this, &TamsoModeWindow::refresh);
    connect(m_softCard, &SoftBlockCard::dismissRequested, this, &TamsoModeWindow::dismiss);
    connect(m_softCard, &SoftBlockCard::escalationInfoRequested, this, &TamsoModeWindow::showEscalationInfo);
    connect(m_idleHardCard, &IdleHardCard::started, this, [this] {
        // The running card takes the hard slot at once; the sheet closes a moment later. Nothing runs
        // once the sheet is gone.
        Scheduler::current().after(TamsoModeWindowModel::closeDelayAfterHardStart, this, [this] { dismiss(); });
    });
    connect(m_activeHardCard, &ActiveHardCard::surrenderRequested, this, &TamsoModeWindow::presentSurrender);
    // A hard session's summary waits behind the sheet on screen: the sheet makes way for it, so the
    // summary follows the end (the ritual's hold, a release, the last minute) at once.
    SessionSummaryWindowManager *summaries = SessionSummaryWindowManager::shared();
    for (const auto changed :
         {&SessionSummaryWindowManager::hardSummaryChanged, &SessionSummaryWindowManager::surrenderSummaryChanged}) {
        connect(summaries, changed, this, [this, summaries] {
            if (summaries->hardSummary() || summaries->surrenderSummary())
                dismiss();
        });
    }
    refresh();
}

TamsoModeWindow::~TamsoModeWindow()
{
    m_tick.cancel();
}

Sheet *TamsoModeWindow::present(QWidget *anchor)
{
    auto *sheet = new Sheet(new TamsoModeWindow(AppBlocker::shared()), sheetSize);
    // The sheet's header has its own close button.
    sheet->setShowsCloseButton(false);
    SheetHost::of(anchor)->present(sheet);
    return sheet;
}

QColor TamsoModeWindow::auraColor()
{
    return MainWindow::auraColor(MacDayStreakManager::shared()->currentStreak());
}

QWidget *TamsoModeWindow::buildHeader()
{
    auto *header = new QWidget;
    header->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(0);

    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    titles->addWidget(FocusSheetWidgets::mixedLabel(
        {{appFont(QStringLiteral("InstrumentSerif-Italic"), 32), tamsoText(QStringLiteral("tamso"))},
         {appFont(QStringLiteral("InstrumentSerif-Regular"), 32), tamsoText(QStringLiteral(" mode"))}},
        Qt::white, Qt::AlignLeft | Qt::AlignVCenter));
    m_balance = new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Medium"), 14), white(0.5),
                               Qt::AlignLeft | Qt::AlignVCenter);
    titles->addWidget(m_balance);
    row->addLayout(titles);
    row->addStretch(1);
    m_close = new FocusCloseButton(30, 0.08, 13, 0.6);
    row->addWidget(m_close, 0, Qt::AlignTop);
    connect(m_close, &QAbstractButton::clicked, this, &TamsoModeWindow::dismiss);
    return header;
}

FocusModeCard *TamsoModeWindow::buildAwarenessCard()
{
    auto *card = new FocusModeCard(tamsoText(QStringLiteral("awareness")), QStringLiteral("eye"));
    card->contentLayout()->addWidget(
        FocusSheetWidgets::paragraph(tamsoText(QStringLiteral("stats only. no restrictions on app usage.")),
                                     QStringLiteral("Outfit-Regular"), 14, 1.0));
    m_awarenessButton
        = new FocusActionButton(tamsoText(QStringLiteral("switch to awareness")), FocusActionButton::quietStyle());
    card->contentLayout()->addWidget(m_awarenessButton);
    connect(m_awarenessButton, &QAbstractButton::clicked, this, [this] { m_blocker->activateAwareness(); });
    return card;
}

void TamsoModeWindow::refresh()
{
    const QDateTime now = Clock::current().now();
    const QColor aura = auraColor();
    const qint64 streak = MacDayStreakManager::shared()->currentStreak();
    m_background->setColors(AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(streak)));
    m_balance->setText(TamsoModeWindowModel::balanceLine(m_model->balance(), m_blocker->isBalanceSyncing()));

    m_awarenessCard->setActive(m_blocker->currentMode() == FocusMode::awareness);
    m_awarenessCard->setAuraColor(aura);
    m_awarenessButton->setVisible(m_model->awarenessButtonShown());
    m_awarenessButton->setEnabled(m_model->awarenessButtonEnabled(now));

    m_softCard->refresh(aura);

    const bool running = m_model->showsRunningHardCard(now);
    if (running)
        m_activeHardCard->refresh(*m_blocker->hardSession(), aura);
    else
        m_idleHardCard->refresh(aura);
    m_activeHardCard->setVisible(running);
    m_idleHardCard->setVisible(!running);
}

void TamsoModeWindow::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    if (Sheet *sheet = Sheet::of(this))
        sheet->dismiss();
    emit dismissRequested();
}

void TamsoModeWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_appeared) {
        m_appeared = true;
        m_model->appear();
    }
    // The countdown, the grace period and the end of a session move with the clock, not the models.
    m_tick.cancel();
    m_tick = Scheduler::current().every(refreshInterval, this, [this] { refresh(); });
    refresh();
}

void TamsoModeWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_tick.cancel();
    m_model->disappear();
}

void TamsoModeWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    if (m_popoverLayer)
        closeEscalationInfo();
}

void TamsoModeWindow::presentSurrender()
{
    const std::optional<HardBlockSession> &session = m_blocker->hardSession();
    if (!session || m_surrenderSheet)
        return;
    // The ritual sits over this sheet, dimming only the sheet.
    QWidget *panel = Sheet::of(this) ? static_cast<QWidget *>(Sheet::of(this)) : this;
    if (!m_surrenderHost) {
        m_surrenderHost = new SheetHost(panel);
        m_surrenderHost->setBackdropCornerRadius(Sheet::cornerRadius);
    }
    AppBlocker *blocker = m_blocker;
    auto *ritual = new SurrenderRitualView(
        *session, auraColor(), [blocker] { blocker->surrenderHard(); }, blocker);
    auto *sheet = new Sheet(ritual, surrenderSheetSize);
    sheet->setShowsCloseButton(false);
    m_surrenderSheet = sheet;
    // The ritual is smaller than this sheet: what this sheet says would show above and below it.
    m_scroll->hide();
    connect(sheet, &Sheet::dismissed, this, [this] {
        m_surrenderSheet = nullptr;
        m_scroll->show();
    });
    m_surrenderHost->present(sheet);
}

void TamsoModeWindow::showEscalationInfo(QWidget *anchor)
{
    closeEscalationInfo();
    auto *layer = new PopoverLayer(this, [this] { closeEscalationInfo(); });
    layer->setGeometry(rect());
    auto *popover = new EscalatingInfoPopover(m_model->softCost(), auraColor(), layer);
    popover->adjustSize();
    const QPoint below = anchor->mapTo(this, QPoint(anchor->width() / 2, anchor->height()));
    const int left = std::clamp(below.x() - 40, 12, std::max(12, width() - popover->width() - 12));
    popover->move(left, below.y() + 4);
    popover->setArrowX(below.x() - left);
    // Clicks on the popover itself stay there.
    popover->setAttribute(Qt::WA_NoMousePropagation);
    m_popoverLayer = layer;
    layer->show();
    layer->raise();
    layer->setFocus(Qt::PopupFocusReason);
}

void TamsoModeWindow::closeEscalationInfo()
{
    if (m_popoverLayer)
        m_popoverLayer->deleteLater();
    m_popoverLayer = nullptr;
}

#include "TamsoMac/Views/Dashboard/DashboardView.h"
#include "TamsoMac/Components/GlassPainting.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/LiquidGlassControlBlock.h"
#include "TamsoMac/Components/MacAvatarSpeechSection.h"
#include "TamsoMac/Components/MacBustAvatar.h"
#include "TamsoMac/Components/MacFocusModePill.h"
#include "TamsoMac/Components/MacSwipeRightHintChevrons.h"
#include "TamsoMac/Components/MacWelcomeMoodChips.h"
#include "TamsoMac/Components/MainGlassCardMac.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/SecondTicker.h"
#include "TamsoMac/Components/SegmentedProgressRing.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/TamsoHeader.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/MacUsageReporter.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Dashboard/CardSwitchLayer.h"
#include "TamsoMac/Views/Dashboard/ClaimBurstView.h"
#include "TamsoMac/Views/Dashboard/DailyClaim.h"
#include "TamsoMac/Views/Dashboard/DashboardClaimRow.h"
#include "TamsoMac/Views/Dashboard/MacAuraInfoSheet.h"
#include "TamsoMac/Views/Dashboard/MacBalanceView.h"
#include "TamsoMac/Views/Focus/TamsoModeWindow.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"
#include "platform/Clock.h"

using GlassPainting::white;

namespace {

// Takes a widget off the screen and out of its layout now; it is deleted once control is back in
// the event loop (it may be the one whose click asked for the change).
void discard(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    if (QWidget *parent = widget->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(widget);
    widget->setParent(nullptr);
    widget->deleteLater();
}

using Step = MacWelcomeDialogManager::Step;

constexpr int kSide = 20;
constexpr int kPagerTop = 145;
const QSize kBalanceSheetSize(520, 720);
const QSize kAuraSheetSize(520, 720);

int stepNumber(const MacWelcomeDialogManager *tutorial)
{
    return MacWelcomeDialogManager::rawValue(tutorial->currentStep());
}

QFont serifTime()
{
    QFont font = appFont(QStringLiteral("InstrumentSerif-Regular"), 40);
    font.setBold(true);
    return font;
}

// The page's two page dots: yesterday's on the left.
class PageDot final : public QAbstractButton
{
public:
    PageDot(bool current, QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_current(current)
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(m_current ? 0.85 : 0.25));
        painter.drawEllipse(QRectF(5, 5, 6, 6));
    }

private:
    bool m_current;
};

// The "off" button of the soft card: bordered, tinted red.
QPushButton *offButton()
{
    auto *button = new QPushButton(tamsoText(QStringLiteral("off")));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(appFont(QStringLiteral("Outfit-SemiBold"), 13));
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(255, 69, 58); background: rgba(255, 69, 58, 0.18);"
                                         " border: none; border-radius: 7px; padding: 4px 12px; }"
                                         "QPushButton:pressed { background: rgba(255, 69, 58, 0.3); }"));
    return button;
}

} // namespace

DashboardView::DashboardView(ScreenTimeTracker *tracker, AppBlocker *blocker, std::function<void()> onOpenUsage,
                             QWidget *parent)
    : QWidget(parent)
    , m_tracker(tracker ? tracker : ScreenTimeTracker::shared())
    , m_blocker(blocker ? blocker : AppBlocker::shared())
    , m_onOpenUsage(std::move(onOpenUsage))
    , m_claim(new DailyClaim(this))
    , m_header(new TamsoHeader(nullptr, MacAccountManager::shared()))
    , m_avatarArea(new QWidget)
    , m_speechHolder(new QWidget(m_avatarArea))
    , m_avatar(new MacBustAvatar(0, std::nullopt, MacAvatarStore::shared(), m_avatarArea))
    , m_pagerColumn(new QWidget(m_avatarArea))
    , m_pager(new QWidget(m_pagerColumn))
    , m_switch(new CardSwitchLayer(m_pager))
    , m_sessionHolder(new QVBoxLayout)
    , m_pill(new MacFocusModePill(auraColor(), [this] {
        if (!tutorialRefuses())
            setShowTamsoMode(true);
    }))
{
    setObjectName(QStringLiteral("DashboardView"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addSpacing(12);
    column->addWidget(m_avatarArea);
    column->addSpacing(12);
    m_sessionHolder->setContentsMargins(kSide, 0, kSide, 0);
    column->addLayout(m_sessionHolder);
    column->addSpacing(24);
    column->addStretch(1);
    auto *scroll = new QuietScrollArea(content);
    outer->addWidget(scroll, 1);
    outer->addWidget(m_pill);

    m_header->setOnStreakTap([this] {
        if (!tutorialRefuses())
            setShowAuraInfo(true);
    });
    m_header->setOnBalanceTap([this] {
        if (!tutorialRefuses())
            setShowBalance(true);
    });

    m_pager->installEventFilter(this);
    m_pager->setCursor(Qt::OpenHandCursor);
    auto *pagerLayout = new QVBoxLayout(m_pager);
    pagerLayout->setContentsMargins(0, 0, 0, 0);
    auto *pagerColumnLayout = new QVBoxLayout(m_pagerColumn);
    pagerColumnLayout->setContentsMargins(0, 0, 0, 0);
    pagerColumnLayout->setSpacing(10);
    pagerColumnLayout->addWidget(m_pager);
    m_avatarArea->installEventFilter(this);
    auto *speechLayout = new QVBoxLayout(m_speechHolder);
    speechLayout->setContentsMargins(0, 0, 0, 0);

    // Every model the page shows makes it redraw what depends on it.
    MacDayStreakManager *streak = MacDayStreakManager::shared();
    MacAccountManager *account = MacAccountManager::shared();
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    connect(streak, &MacDayStreakManager::currentStreakChanged, this, &DashboardView::rebuild);
    connect(account, &MacAccountManager::linkedUidChanged, this, [this] { m_claim->refreshClaimState(); });
    connect(account, &MacAccountManager::mirrorChanged, this, [this] {
        m_claim->refreshClaimState();
        rebuild();
    });
    connect(m_claim, &DailyClaim::changed, this, &DashboardView::rebuildCards);
    // The tracker says when today's entries change, the day ending included: on screen at midnight,
    // the claim moves to the day that just ended.
    connect(m_tracker, &ScreenTimeTracker::todayEntriesChanged, this, [this] {
        if (isVisible() && m_claim->shownDay() != ScreenTimeTracker::dateString(1))
            m_claim->refreshClaimState();
    });
    connect(m_claim, &DailyClaim::claimed, this, &DashboardView::showBurst);
    connect(m_tracker, &ScreenTimeTracker::totalSocialSecondsTodayChanged, this, [this] {
        latchTodayIfNeeded();
        rebuildCards();
    });
    connect(m_blocker, &AppBlocker::tokenBalanceChanged, this, &DashboardView::rebuild);
    connect(m_blocker, &AppBlocker::currentModeChanged, this, &DashboardView::rebuildSessionCard);
    connect(m_blocker, &AppBlocker::hardSessionChanged, this, &DashboardView::rebuildSessionCard);
    connect(m_blocker, &AppBlocker::softConfigChanged, this, &DashboardView::rebuildSessionCard);
    for (const auto signal :
         {&MacWelcomeDialogManager::isActiveChanged, &MacWelcomeDialogManager::currentStepChanged,
          &MacWelcomeDialogManager::temporaryMessageChanged, &MacWelcomeDialogManager::triedMoodsChanged})
        connect(tutorial, signal, this, [this] {
            rebuildSpeech();
            rebuildCards();
        });
    connect(tutorial, &MacWelcomeDialogManager::demoMoodChanged, this,
            [this] { m_avatar->setFrameOverride(MacWelcomeDialogManager::shared()->demoMood()); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationBecameActive();
    });

    m_avatar->setFrameOverride(tutorial->demoMood());
    rebuild();
}

DashboardView::~DashboardView() = default;

QColor DashboardView::auraColor(qint64 streak)
{
    if (const std::optional<AuraLevel> level = AuraLevel::getCurrentLevel(streak))
        return level->glowColor();
    return AppColors::brandPrimary();
}

QColor DashboardView::auraColor() const
{
    return auraColor(MacDayStreakManager::shared()->currentStreak());
}

double DashboardView::freeShare(double socialSeconds)
{
    const auto minutes = static_cast<qint64>(std::max(0.0, socialSeconds) / 60.0);
    if (minutes > 1440)
        return 0;
    return static_cast<double>(1440 - minutes) / 1440.0;
}

double DashboardView::yesterdayFreeProgress(std::optional<double> yesterdaySeconds)
{
    return freeShare(yesterdaySeconds.value_or(0));
}

QString DashboardView::macDeductionTimeText(double reportedSeconds)
{
    const auto minutes = static_cast<qint64>(std::max(0.0, reportedSeconds) / 60.0);
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m");
    return QString::number(minutes / 60) + QStringLiteral("h ") + QString::number(minutes % 60) + QStringLiteral("m");
}

std::optional<int> DashboardView::pageAfterDrag(double x, int dayIndex)
{
    if (x > 40)
        return dayIndex == 1 ? std::nullopt : std::optional<int>(1);
    if (x < -40)
        return dayIndex == 0 ? std::nullopt : std::optional<int>(0);
    return std::nullopt;
}

QString DashboardView::timeText(double seconds)
{
    return UsageDetailView::formatDuration(seconds <= 1 ? 1 : seconds);
}

bool DashboardView::isWelcomeTutorialLock() const
{
    const MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    return tutorial->isActive() && stepNumber(tutorial) < 4;
}

bool DashboardView::tutorialRefuses()
{
    if (!isWelcomeTutorialLock())
        return false;
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    tutorial->setTemporaryMessage(tutorial->blockedTapPhrase());
    return true;
}

double DashboardView::displayedSocialSeconds() const
{
    if (m_dayIndex == 1)
        return m_claim->yesterdaySeconds().value_or(0);
    return m_latchedTodaySeconds > 0 ? m_latchedTodaySeconds : m_tracker->totalSocialSecondsToday();
}

void DashboardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Closing the window only hides it: shown again (maybe days later), the claim is worked out anew.
    m_claim->refreshClaimState();
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    latchTodayIfNeeded();
}

void DashboardView::latchTodayIfNeeded()
{
    const double live = m_tracker->totalSocialSecondsToday();
    if (m_latchedTodaySeconds == 0 && live > 0) {
        m_latchedTodaySeconds = live;
        m_avatar->setSocialSeconds(static_cast<qint64>(displayedSocialSeconds()));
    }
}

void DashboardView::applicationBecameActive()
{
    m_latchedTodaySeconds = 0;
    latchTodayIfNeeded();
    m_avatar->setSocialSeconds(static_cast<qint64>(displayedSocialSeconds()));
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    if (tutorial->isActive() && !MacWelcomeDialogManager::isFirstLaunchDay())
        tutorial->complete();
}

void DashboardView::setDayIndex(int index)
{
    if (index == m_dayIndex)
        return;
    // The card on screen slides away and the other one in; a page not on screen just changes.
    QWidget *leaving = nullptr;
    if (isVisible() && m_card && !m_card->size().isEmpty()) {
        leaving = m_card;
        m_pager->layout()->removeWidget(leaving);
        m_card = nullptr;
        m_claimRow = nullptr;
    }
    m_switch->finish();
    m_dayIndex = index;
    rebuildCards();
    // Today's card lives at the trailing edge, yesterday's at the leading one.
    if (leaving)
        m_switch->start(leaving, index == 1 ? 1 : -1, m_card);
    if (index == 1) {
        m_claim->refreshClaimState();
        MacWelcomeDialogManager::shared()->didSwipeToYesterday();
    }
}

void DashboardView::dragEnded(double translationX)
{
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    if (tutorial->isActive() && stepNumber(tutorial) <= 2) {
        tutorial->setTemporaryMessage(tutorial->earlySwipePhrase());
        return;
    }
    if (translationX < -40 && tutorial->isActive() && tutorial->currentStep() == Step::swipePrompt && m_dayIndex == 0) {
        tutorial->setTemporaryMessage(tutorial->wrongActionPhrase());
        return;
    }
    if (translationX > 40)
        setDayIndex(1);
    else if (translationX < -40)
        setDayIndex(0);
}

void DashboardView::cardTapped()
{
    const MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    if (tutorial->isActive() && stepNumber(tutorial) <= 3)
        cardTapBlockedPhrase();
}

void DashboardView::pageDotClicked(int index)
{
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    if (tutorial->isActive() && stepNumber(tutorial) <= 2 && index != m_dayIndex) {
        tutorial->setTemporaryMessage(tutorial->earlySwipePhrase());
        return;
    }
    setDayIndex(index);
}

void DashboardView::chevronClicked()
{
    if (isWelcomeTutorialLock()) {
        cardTapBlockedPhrase();
        return;
    }
    if (m_onOpenUsage)
        m_onOpenUsage();
}

void DashboardView::cardTapBlockedPhrase()
{
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    tutorial->setTemporaryMessage(tutorial->currentStep() == Step::swipePrompt ? tutorial->wrongActionPhrase()
                                                                               : tutorial->blockedTapPhrase());
}

void DashboardView::handleInlineButtonTap()
{
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    if (tutorial->currentStep() == Step::done)
        tutorial->complete();
    else
        tutorial->advance();
}

bool DashboardView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_avatarArea && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        const int width = m_avatarArea->width();
        const QSize avatar = m_avatar->sizeHint();
        m_avatar->setGeometry(width - kSide - avatar.width() - 10, 0, avatar.width(), avatar.height());
        const int speechWidth = std::max(0, width - 2 * kSide - avatar.width() - 12 - 10);
        m_speechHolder->setGeometry(kSide, 0, speechWidth,
                                    std::max(kPagerTop - 8, m_speechHolder->heightForWidth(speechWidth)));
        const int pagerHeight = m_pagerColumn->heightForWidth(width - 2 * kSide) > 0
            ? m_pagerColumn->heightForWidth(width - 2 * kSide)
            : m_pagerColumn->sizeHint().height();
        m_pagerColumn->setGeometry(kSide, kPagerTop, width - 2 * kSide, pagerHeight);
        const int height = std::max(kPagerTop + pagerHeight, avatar.height());
        if (m_avatarArea->minimumHeight() != height)
            m_avatarArea->setFixedHeight(height);
        if (m_burst)
            m_burst->setGeometry(m_pager->rect());
        m_switch->setGeometry(m_pager->rect());
        placeSwipeHint();
        return false;
    }
    if (watched == m_figureCaption && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        placeSwipeHint();
        return false;
    }
    if (watched == m_pager) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                m_pressAt = mouse->position();
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton || !m_pressAt)
                return false;
            const QPointF delta = mouse->position() - *m_pressAt;
            m_pressAt.reset();
            if (std::hypot(delta.x(), delta.y()) >= 20)
                dragEnded(delta.x());
            else
                cardTapped();
            return false;
        }
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QRect DashboardView::swipeHintGeometry(const QSize &hint, int captionBottom, int cardHeight)
{
    // The chevrons' row starts 10 points into the card; the widget around it is wider, with room for
    // the drift on both sides. Centred down the card they would cross the big figure at the card's
    // leading edge, so they take the free band under its caption.
    using Hint = MacSwipeRightHintChevrons;
    const int rowWidth = 3 * Hint::chevronSize + 2 * Hint::spacing;
    const int top = (captionBottom + cardHeight - hint.height()) / 2;
    return QRect(QPoint(10 - (hint.width() - rowWidth) / 2, top), hint);
}

void DashboardView::placeSwipeHint()
{
    if (!m_swipeHint || !m_figureCaption)
        return;
    const int captionBottom = m_figureCaption->mapTo(m_pager, QPoint(0, m_figureCaption->height())).y();
    m_swipeHint->setGeometry(swipeHintGeometry(m_swipeHint->sizeHint(), captionBottom, m_pager->height()));
}

void DashboardView::rebuild()
{
    const qint64 streak = MacDayStreakManager::shared()->currentStreak();
    const QColor aura = auraColor(streak);
    m_header->setStreakDays(streak);
    const std::optional<MacAccountManager::MirroredAccount> &mirror = MacAccountManager::shared()->mirror();
    m_header->setTokenBalance(mirror ? mirror->tokenBalance : m_blocker->tokenBalance());
    m_header->setAuraTint(aura);
    m_pill->setAuraColor(aura);
    rebuildSpeech();
    rebuildCards();
    rebuildSessionCard();
}

void DashboardView::rebuildSpeech()
{
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    if (!tutorial->isActive()) {
        if (m_speech) {
            discard(m_speech);
            m_speech = nullptr;
            m_speechMessage.clear();
        }
        m_speechHolder->hide();
        return;
    }
    const MacWelcomeDialogManager::StepContent content = tutorial->content();
    const std::optional<QString> temporary = tutorial->temporaryMessage();
    const QString message = temporary.value_or(content.text);
    // The bubble is its message: a new one types from the start; the same one keeps typing.
    if (m_speech && message == m_speechMessage)
        return;
    discard(m_speech);
    QWidget *extra = nullptr;
    if (!temporary && content.showsMoodChips)
        extra = new MacWelcomeMoodChips(auraColor());
    m_speech = new MacAvatarSpeechSection(
        message, auraColor(), temporary ? std::nullopt : content.buttonTitle, [this] { handleInlineButtonTap(); },
        extra, content.showsMoodChips && !tutorial->triedMoods().empty(), 0.03);
    m_speechMessage = message;
    m_speechHolder->layout()->addWidget(m_speech);
    m_speechHolder->show();
    QCoreApplication::postEvent(m_avatarArea, new QEvent(QEvent::LayoutRequest));
}

void DashboardView::rebuildCards()
{
    discard(m_card);
    m_claimRow = nullptr;
    m_figureCaption = nullptr;
    QWidget *content = m_dayIndex == 0 ? buildTodayCard() : buildYesterdayCard();
    m_card = new MainGlassCardMac(20, Qt::white, 0.05, content);
    m_pager->layout()->addWidget(m_card);
    m_switch->replaceIncoming(m_card);
    if (m_switch->isRunning())
        m_switch->raise();

    discard(m_dots);
    m_dots = buildPageDots();
    m_pagerColumn->layout()->addWidget(m_dots);
    m_pagerColumn->layout()->setAlignment(m_dots, Qt::AlignHCenter);

    const MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    const bool hint = tutorial->isActive() && tutorial->currentStep() == Step::swipePrompt && m_dayIndex == 0;
    if (hint && !m_swipeHint) {
        m_swipeHint = new MacSwipeRightHintChevrons(auraColor(), m_pager);
        m_swipeHint->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_swipeHint->show();
    } else if (!hint && m_swipeHint) {
        discard(m_swipeHint);
        m_swipeHint = nullptr;
    }
    if (m_swipeHint) {
        placeSwipeHint();
        m_swipeHint->raise();
    }
    if (m_burst)
        m_burst->raise();

    m_avatar->setSocialSeconds(static_cast<qint64>(displayedSocialSeconds()));
    QCoreApplication::postEvent(m_avatarArea, new QEvent(QEvent::LayoutRequest));
}

QWidget *DashboardView::buildTodayCard()
{
    const QColor aura = auraColor();
    const double seconds = m_tracker->totalSocialSecondsToday();
    auto *card = new QWidget;
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(16);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    left->addStretch(1);
    auto *time = new PlainLabel(timeText(seconds), serifTime(), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    time->setContentsMargins(0, 4, 0, 4);
    left->addWidget(time);
    time->setObjectName(QStringLiteral("todayTime"));
    auto *caption
        = new PlainLabel(tamsoText(QStringLiteral("in social media today")),
                         appFont(QStringLiteral("Outfit-Medium"), 11), white(0.4), Qt::AlignLeft | Qt::AlignVCenter);
    caption->setContentsMargins(0, 2, 0, 0);
    caption->setObjectName(QStringLiteral("todayCaption"));
    left->addWidget(caption);
    // The swipe hint keeps clear of the figure and its caption, wherever the layout puts them.
    m_figureCaption = caption;
    caption->installEventFilter(this);
    const double reported = MacUsageReporter::shared()->todaySocialSeconds();
    if (MacAccountManager::shared()->linkedUid() && reported >= 60) {
        left->addSpacing(6);
        auto *deduction = new QHBoxLayout;
        deduction->setSpacing(4);
        deduction->addWidget(new SymbolView(QStringLiteral("iphone"), 10, aura));
        deduction->addWidget(new PlainLabel(QStringLiteral("\u2212") + macDeductionTimeText(reported) + QLatin1Char(' ')
                                                + tamsoText(QStringLiteral("from tomorrow's claim")),
                                            appFont(QStringLiteral("Outfit-SemiBold"), 11), aura,
                                            Qt::AlignLeft | Qt::AlignVCenter));
        deduction->addStretch(1);
        left->addLayout(deduction);
    }
    left->addStretch(1);
    row->addLayout(left, 1);

    auto *ring = new SegmentedProgressRing;
    ring->setProgress(freeShare(seconds));
    ring->setAuraColor(aura.redF(), aura.greenF(), aura.blueF());
    ring->setRingSize(180);
    ring->setCenterSubtitle(tamsoText(QStringLiteral("social-free")));
    row->addWidget(ring);

    auto *chevron = new QPushButton(card);
    chevron->setFlat(true);
    chevron->setCursor(Qt::PointingHandCursor);
    chevron->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    chevron->setFixedSize(44, 44);
    auto *chevronIcon = new SymbolView(QStringLiteral("chevron.right"), 14, white(0.7), chevron);
    chevronIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevronIcon->move((44 - chevronIcon->width()) / 2, (44 - chevronIcon->height()) / 2);
    connect(chevron, &QPushButton::clicked, this, &DashboardView::chevronClicked);
    card->installEventFilter(this);
    chevron->setObjectName(QStringLiteral("usageChevron"));
    // Pinned to the top trailing corner whatever the card's width.
    struct Corner final : QObject
    {
        QWidget *button;
        explicit Corner(QWidget *b)
            : QObject(b)
            , button(b)
        {
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                auto *card = static_cast<QWidget *>(watched);
                button->move(card->width() - button->width(), 0);
            }
            return false;
        }
    };
    card->installEventFilter(new Corner(chevron));
    chevron->raise();
    return card;
}

QWidget *DashboardView::buildYesterdayCard()
{
    const QColor aura = auraColor();
    const std::optional<double> yesterday = m_claim->yesterdaySeconds();
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 16, 20, 12);
    row->setSpacing(16);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    left->addStretch(1);
    PlainLabel *time = yesterday
        ? new PlainLabel(timeText(*yesterday), serifTime(), Qt::white, Qt::AlignLeft | Qt::AlignVCenter)
        : new PlainLabel(QStringLiteral("\u2014"), serifTime(), white(0.35), Qt::AlignLeft | Qt::AlignVCenter);
    time->setContentsMargins(0, 4, 0, 4);
    left->addWidget(time);
    auto *caption
        = new PlainLabel(tamsoText(QStringLiteral("in social media yesterday")),
                         appFont(QStringLiteral("Outfit-Medium"), 11), white(0.4), Qt::AlignLeft | Qt::AlignVCenter);
    caption->setContentsMargins(0, 2, 0, 0);
    left->addWidget(caption);
    left->addStretch(1);
    row->addLayout(left, 1);
    auto *ring = new SegmentedProgressRing;
    ring->setProgress(yesterdayFreeProgress(yesterday));
    ring->setAuraColor(aura.redF(), aura.greenF(), aura.blueF());
    ring->setRingSize(180);
    ring->setCenterSubtitle(tamsoText(QStringLiteral("social-free")));
    if (!yesterday) {
        auto *dim = new QGraphicsOpacityEffect(ring);
        dim->setOpacity(0.35);
        ring->setGraphicsEffect(dim);
    }
    row->addWidget(ring);
    column->addLayout(row);

    auto *claimHolder = new QVBoxLayout;
    claimHolder->setContentsMargins(20, 0, 20, 14);
    m_claimRow = new DashboardClaimRow(*m_claim, aura, [this] { m_claim->claim(); });
    claimHolder->addWidget(m_claimRow);
    column->addLayout(claimHolder);
    return card;
}

QWidget *DashboardView::buildPageDots()
{
    auto *dots = new QWidget;
    auto *row = new QHBoxLayout(dots);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const int index : {1, 0}) {
        auto *dot = new PageDot(index == m_dayIndex);
        connect(dot, &QAbstractButton::clicked, this, [this, index] { pageDotClicked(index); });
        row->addWidget(dot);
    }
    return dots;
}

void DashboardView::rebuildSessionCard()
{
    discard(m_sessionCard);
    m_sessionCard = nullptr;
    m_sessionCard = buildSessionCard();
    if (m_sessionCard)
        m_sessionHolder->addWidget(m_sessionCard);
}

QWidget *DashboardView::buildSessionCard()
{
    const FocusMode mode = m_blocker->currentMode();
    const QDateTime now = Clock::current().now();
    const std::optional<HardBlockSession> &hard = m_blocker->hardSession();
    const bool hardRunning = mode == FocusMode::hard && hard && hard->startDate <= now && now < hard->endDate;
    if (!hardRunning && mode != FocusMode::soft)
        return nullptr;

    const QColor aura = auraColor();
    const QColor red = AppColors::systemRed();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(new LiquidGlassControlBlock(hardRunning ? QStringLiteral("lock.shield.fill")
                                                           : QStringLiteral("shield.lefthalf.filled"),
                                               18, 40, 12, hardRunning ? red : aura));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new PlainLabel(
        tamsoText(hardRunning ? QStringLiteral("hard block active") : QStringLiteral("soft block active")),
        appFont(QStringLiteral("Outfit-SemiBold"), 16), Qt::white, Qt::AlignLeft | Qt::AlignVCenter));
    const qint64 apps = hardRunning ? hard->blockedBundleIds.size() : m_blocker->softConfig().blockedBundleIds.size();
    const qint64 sites = m_blocker->softConfig().allBlockedDomains().size();
    texts->addWidget(new PlainLabel(tamsoText(QStringLiteral("%@ blocked"), appsAndSitesText(apps, sites)),
                                    appFont(QStringLiteral("Outfit-Regular"), 13), white(0.6),
                                    Qt::AlignLeft | Qt::AlignVCenter));
    row->addLayout(texts);
    row->addStretch(1);
    if (hardRunning) {
        auto *remaining = new PlainLabel(hard->remainingFormatted(), appFont(QStringLiteral("Outfit-Bold"), 20), red,
                                         Qt::AlignRight | Qt::AlignVCenter);
        remaining->setObjectName(QStringLiteral("hardRemaining"));
        // Counts down on screen, from the session's end date like every other countdown of it.
        new SecondTicker(remaining, [remaining, blocker = m_blocker] {
            if (const std::optional<HardBlockSession> &session = blocker->hardSession())
                remaining->setText(session->remainingFormatted());
        });
        row->addWidget(remaining);
    } else {
        auto *balance = new QHBoxLayout;
        balance->setSpacing(5);
        balance->addWidget(new SymbolView(QStringLiteral("pause.circle"), 14, aura));
        balance->addWidget(new PlainLabel(thinSpaced(m_blocker->effectiveBalance()),
                                          appFont(QStringLiteral("Outfit-Bold"), 15), Qt::white));
        row->addLayout(balance);
        QPushButton *off = offButton();
        connect(off, &QPushButton::clicked, this, [this] { m_blocker->activateAwareness(); });
        row->addWidget(off);
    }
    return new MainGlassCardMac(20, Qt::white, 0.05, content);
}

void DashboardView::showBurst()
{
    discard(m_burst);
    m_burst = new ClaimBurstView(
        m_claim->justClaimed().value_or(0), [this] { m_claim->clearJustClaimed(); }, m_pager);
    connect(m_claim, &DailyClaim::changed, m_burst, [this] {
        if (!m_claim->justClaimed() && m_burst)
            discard(m_burst);
    });
    m_burst->setGeometry(m_pager->rect());
    m_burst->show();
    m_burst->raise();
}

Sheet *DashboardView::presentSheet(QWidget *content, const QSize &size)
{
    auto *sheet = new Sheet(content, size);
    SheetHost::of(this)->present(sheet);
    return sheet;
}

void DashboardView::setShowTamsoMode(bool show)
{
    if (show == showTamsoMode())
        return;
    if (show) {
        m_modeSheet = TamsoModeWindow::present(this);
        connect(m_modeSheet, &Sheet::dismissed, this, [this] { m_modeSheet = nullptr; });
    } else {
        m_modeSheet->dismiss();
    }
}

void DashboardView::setShowBalance(bool show)
{
    if (show == showBalance())
        return;
    if (show) {
        m_balanceSheet = presentSheet(new MacBalanceView(m_blocker), kBalanceSheetSize);
        connect(m_balanceSheet, &Sheet::dismissed, this, [this] { m_balanceSheet = nullptr; });
    } else {
        m_balanceSheet->dismiss();
    }
}

void DashboardView::setShowAuraInfo(bool show)
{
    if (show == showAuraInfo())
        return;
    if (show) {
        m_auraSheet = presentSheet(new MacAuraInfoSheet(MacDayStreakManager::shared()), kAuraSheetSize);
        connect(m_auraSheet, &Sheet::dismissed, this, [this] { m_auraSheet = nullptr; });
    } else {
        m_auraSheet->dismiss();
    }
}

ClaimBurstView *DashboardView::burst() const
{
    return m_burst;
}

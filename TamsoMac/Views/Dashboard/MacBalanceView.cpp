#include "TamsoMac/Views/Dashboard/MacBalanceView.h"
#include "TamsoMac/Components/GlassPainting.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "TamsoMac/Components/GlassSegmentedPicker.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/RoundSymbolButton.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Dashboard/BalanceChartSection.h"
#include "TamsoMac/Views/Dashboard/BalanceHistoryChart.h"
#include "TamsoMac/Views/Dashboard/MacTransactionRow.h"
#include "platform/Clock.h"

using GlassPainting::white;

namespace {

// The big number and "tokens" beside it, on a shared baseline. When the number changes, each digit
// that differs rolls to its new value: the old one leaves upwards and fades as the new one comes up
// from below (the other way round when the number falls); digits that stay keep still. The two
// numbers are paired by place, so the units roll into the units.
class BalanceNumber final : public QWidget
{
public:
    explicit BalanceNumber(const MacBalanceView *view, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_view(view)
    {
        setFixedHeight(62);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont numberFont = appFont(QStringLiteral("InstrumentSerif-Regular"), 48);
        const QFontMetricsF metrics(numberFont);
        const qreal baseline = height() - metrics.descent();
        const QString from = thinSpaced(m_view->fromBalance());
        const QString to = thinSpaced(m_view->targetBalance());
        const double p = m_view->rollProgress();
        const qreal fromWidth = metrics.horizontalAdvance(from);
        const qreal toWidth = metrics.horizontalAdvance(to);
        // Both numbers start at the leading edge; a digit that stays glides from its old place to its
        // new. "tokens" stays clear of both: it waits beyond a growing number and follows a shrinking one.
        const qreal widest = std::max(fromWidth, toWidth);
        const qreal right = widest + (toWidth - widest) * p;
        // Counting up, the digits roll upwards.
        const qreal rise = (m_view->targetBalance() >= m_view->fromBalance() ? 1 : -1) * metrics.ascent() * 0.7;

        painter.setFont(numberFont);
        painter.setPen(Qt::white);
        const qsizetype places = std::max(from.size(), to.size());
        qreal fromX = fromWidth;
        qreal toX = toWidth;
        for (qsizetype k = 0; k < places; ++k) {
            const std::optional<QChar> oldChar
                = k < from.size() ? std::optional<QChar>(from[from.size() - 1 - k]) : std::nullopt;
            const std::optional<QChar> newChar
                = k < to.size() ? std::optional<QChar>(to[to.size() - 1 - k]) : std::nullopt;
            if (oldChar)
                fromX -= metrics.horizontalAdvance(*oldChar);
            if (newChar)
                toX -= metrics.horizontalAdvance(*newChar);
            if (oldChar && newChar && *oldChar == *newChar) {
                painter.setOpacity(1);
                painter.drawText(QPointF(fromX + (toX - fromX) * p, baseline), QString(*newChar));
                continue;
            }
            if (oldChar && p < 1) {
                painter.setOpacity(1 - p);
                painter.drawText(QPointF(fromX, baseline - rise * p), QString(*oldChar));
            }
            if (newChar && p > 0) {
                painter.setOpacity(p);
                painter.drawText(QPointF(toX, baseline + rise * (1 - p)), QString(*newChar));
            }
        }
        painter.setOpacity(1);
        painter.setFont(appFont(QStringLiteral("Outfit-Medium"), 16));
        painter.setPen(white(0.7));
        painter.drawText(QPointF(right + 8, baseline - 6), tamsoText(QStringLiteral("tokens")));
    }

private:
    const MacBalanceView *m_view;
};

std::optional<AuraLevel> currentAura()
{
    return AuraLevel::getCurrentLevel(MacDayStreakManager::shared()->currentStreak());
}

} // namespace

MacBalanceView::MacBalanceView(AppBlocker *blocker, QWidget *parent)
    : QWidget(parent)
    , m_blocker(blocker)
    , m_background(new TamsoAnimatedBackground(AuraLevel::blobColorsForBackground(currentAura()), 1.0, false, this))
    , m_column(new QVBoxLayout)
    , m_backButton(new RoundSymbolButton(QStringLiteral("chevron.left"), 38, 16, Qt::white, white(0.12), this))
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setObjectName(QStringLiteral("MacBalanceView"));
    m_background->setCornerRadius(Sheet::cornerRadius);
    auto *content = new QWidget;
    content->setLayout(m_column);
    m_scroll = new QuietScrollArea(content, this);
    m_column->setContentsMargins(24, 64, 24, 32);
    m_column->setSpacing(20);
    m_backButton->raise();
    connect(m_backButton, &QAbstractButton::clicked, this, [this] {
        if (Sheet *sheet = Sheet::of(this))
            sheet->dismiss();
    });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &MacBalanceView::checkListEnd);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &MacBalanceView::checkListEnd);

    m_ticker.setTick([this] {
        if (m_numberView)
            m_numberView->update();
        if (m_roll.isSettled(FrameTicker::monotonicSeconds()))
            m_ticker.setRunning(false);
    });

    connect(m_blocker, &AppBlocker::tokenBalanceChanged, this, [this] {
        updateAnimatedBalance();
        refreshChart();
    });
    connect(MacAccountManager::shared(), &MacAccountManager::mirrorChanged, this, [this] {
        const std::optional<MacAccountManager::MirroredAccount> &mirror = MacAccountManager::shared()->mirror();
        const std::optional<qint64> balance = mirror ? std::optional<qint64>(mirror->tokenBalance) : std::nullopt;
        if (balance != m_lastMirrorBalance) {
            m_lastMirrorBalance = balance;
            rebuild();
            updateAnimatedBalance();
        } else {
            rebuildList();
        }
    });
    connect(MacAccountManager::shared(), &MacAccountManager::linkedUidChanged, this, &MacBalanceView::rebuild);
    connect(TokenLedger::shared(), &TokenLedger::transactionsChanged, this, [this] {
        rebuildList();
        refreshChart();
    });
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this, [this] {
        m_background->setColors(AuraLevel::blobColorsForBackground(currentAura()));
        refreshChart();
    });

    const std::optional<MacAccountManager::MirroredAccount> &mirror = MacAccountManager::shared()->mirror();
    m_lastMirrorBalance = mirror ? std::optional<qint64>(mirror->tokenBalance) : std::nullopt;
    rebuild();
}

QList<MacTokenTransaction>
MacBalanceView::sortedTransactions(const QList<MacTokenTransaction> &ledger, const std::optional<QString> &linkedUid,
                                   const std::optional<MacAccountManager::MirroredAccount> &mirror)
{
    QList<MacTokenTransaction> list;
    if (!linkedUid) {
        for (const MacTokenTransaction &t : ledger) {
            if (!t.uid)
                list.append(t);
        }
    } else {
        if (mirror) {
            for (const MacTokenTransaction &t : mirror->transactions) {
                if (!t.category.startsWith(QStringLiteral("mac_")))
                    list.append(t);
            }
        }
        for (const MacTokenTransaction &t : ledger) {
            const bool spendOrRefund
                = t.type == MacTokenTransaction::TxType::spent || t.type == MacTokenTransaction::TxType::refund;
            if (spendOrRefund && t.uid == linkedUid)
                list.append(t);
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const MacTokenTransaction &a, const MacTokenTransaction &b) { return a.date > b.date; });
    return list;
}

bool MacBalanceView::isSyncing() const
{
    const MacAccountManager *account = MacAccountManager::shared();
    return account->linkedUid() && !account->mirror();
}

double MacBalanceView::rollProgress() const
{
    return std::clamp(m_roll.value(FrameTicker::monotonicSeconds()), 0.0, 1.0);
}

void MacBalanceView::setSelectedPeriod(BalanceChart::BalancePeriod period)
{
    if (period == m_selectedPeriod)
        return;
    m_selectedPeriod = period;
    if (m_chartSection)
        m_chartSection->picker()->setSelection(static_cast<int>(period));
    refreshChart();
}

void MacBalanceView::updateAnimatedBalance()
{
    qint64 target = m_blocker->effectiveBalance();
    if (!MacAccountManager::shared()->linkedUid() && m_chartSection) {
        const std::optional<int> day = m_chartSection->chart()->selectedDay();
        const QList<BalanceChart::BalancePoint> points = BalanceChart::chartData(
            m_selectedPeriod, TokenLedger::shared()->transactions(), m_blocker->tokenBalance(), Clock::current().now());
        if (day && *day >= 0 && *day < points.size())
            target = points[*day].balance;
    }
    if (target == m_targetBalance) {
        if (m_numberView)
            m_numberView->update();
        return;
    }
    const double now = FrameTicker::monotonicSeconds();
    // A new roll starts from the number the eye reads most: the old one before half-way, else the new.
    if (m_roll.isSettled(now) || m_roll.value(now) >= 0.5)
        m_fromBalance = m_targetBalance;
    m_targetBalance = target;
    m_roll.setValue(0);
    m_roll.animate(1, now, 0.3, AnimatedValue::Curve::easeInOut);
    m_ticker.setRunning(true);
    if (m_numberView)
        m_numberView->update();
}

void MacBalanceView::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    m_numberView = nullptr;
    m_chartSection = nullptr;
    m_list = nullptr;
    m_listEnd = nullptr;

    m_balanceCard = buildBalanceCard();
    m_column->addWidget(m_balanceCard);
    if (!MacAccountManager::shared()->linkedUid()) {
        m_chartSection = new BalanceChartSection;
        m_chartSection->picker()->setSelection(static_cast<int>(m_selectedPeriod));
        connect(m_chartSection, &BalanceChartSection::periodActivated, this, &MacBalanceView::setSelectedPeriod);
        connect(m_chartSection->chart(), &BalanceHistoryChart::selectedDayChanged, this,
                &MacBalanceView::updateAnimatedBalance);
        m_column->addWidget(m_chartSection);
        refreshChart();
    }

    auto *section = new QWidget;
    auto *sectionLayout = new QVBoxLayout(section);
    sectionLayout->setContentsMargins(0, 0, 0, 0);
    sectionLayout->setSpacing(16);
    sectionLayout->addWidget(new PlainLabel(tamsoText(QStringLiteral("recent transactions")),
                                            appFont(QStringLiteral("Outfit-SemiBold"), 17), Qt::white,
                                            Qt::AlignLeft | Qt::AlignVCenter));
    m_list = new QWidget;
    auto *listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(12);
    sectionLayout->addWidget(m_list);
    m_column->addWidget(section);
    m_column->addStretch(1);
    rebuildList();
}

QWidget *MacBalanceView::buildBalanceCard()
{
    auto *card = new QWidget;
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(8);
    layout->addWidget(new PlainLabel(tamsoText(QStringLiteral("available balance")),
                                     appFont(QStringLiteral("Outfit-Medium"), 14), white(0.7),
                                     Qt::AlignLeft | Qt::AlignVCenter));
    if (isSyncing()) {
        layout->addWidget(new PlainLabel(tamsoText(QStringLiteral("syncing\u2026")),
                                         appFont(QStringLiteral("InstrumentSerif-Regular"), 48), white(0.5),
                                         Qt::AlignLeft | Qt::AlignVCenter));
    } else {
        m_numberView = new BalanceNumber(this);
        layout->addWidget(m_numberView);
        if (MacAccountManager::shared()->linkedUid())
            layout->addWidget(new PlainLabel(tamsoText(QStringLiteral("synced from your iphone")),
                                             appFont(QStringLiteral("Outfit-Medium"), 12), white(0.5),
                                             Qt::AlignLeft | Qt::AlignVCenter));
    }
    return card;
}

void MacBalanceView::refreshChart()
{
    if (!m_chartSection)
        return;
    const std::optional<AuraLevel> level = currentAura();
    m_chartSection->chart()->setColors(level ? level->glowColor() : AppColors::brandPrimary(),
                                       level ? level->glowColor() : AppColors::brandSecondary());
    m_chartSection->chart()->setData(m_selectedPeriod,
                                     BalanceChart::chartData(m_selectedPeriod, TokenLedger::shared()->transactions(),
                                                             m_blocker->tokenBalance(), Clock::current().now()));
}

void MacBalanceView::rebuildList()
{
    if (!m_list)
        return;
    QLayout *layout = m_list->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    m_listEnd = nullptr;
    const MacAccountManager *account = MacAccountManager::shared();
    const QList<MacTokenTransaction> all
        = sortedTransactions(TokenLedger::shared()->transactions(), account->linkedUid(), account->mirror());
    if (all.isEmpty()) {
        auto *empty = new PlainLabel(tamsoText(QStringLiteral("no transactions yet")),
                                     appFont(QStringLiteral("Outfit-Regular"), 15), white(0.5));
        empty->setContentsMargins(0, 32, 0, 32);
        layout->addWidget(empty);
        return;
    }
    const qsizetype shown = std::min<qsizetype>(all.size(), m_displayedTransactionsCount);
    for (qsizetype i = 0; i < shown; ++i)
        layout->addWidget(new MacTransactionRow(all[i]));
    if (m_displayedTransactionsCount < all.size()) {
        m_listEnd = new QWidget;
        m_listEnd->setFixedHeight(1);
        layout->addWidget(m_listEnd);
    }
}

int MacBalanceView::listedRowCount() const
{
    return m_list ? static_cast<int>(m_list->findChildren<MacTransactionRow *>().size()) : 0;
}

void MacBalanceView::showMoreTransactions()
{
    const MacAccountManager *account = MacAccountManager::shared();
    const auto total = static_cast<int>(
        sortedTransactions(TokenLedger::shared()->transactions(), account->linkedUid(), account->mirror()).size());
    if (m_displayedTransactionsCount >= total)
        return;
    m_displayedTransactionsCount = std::min(total, m_displayedTransactionsCount + pageStep);
    rebuildList();
}

void MacBalanceView::checkListEnd()
{
    if (!m_listEnd || !isVisible())
        return;
    const QPoint top = m_listEnd->mapTo(m_scroll->viewport(), QPoint(0, 0));
    if (top.y() <= m_scroll->viewport()->height())
        showMoreTransactions();
}

void MacBalanceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    m_scroll->setGeometry(rect());
    m_backButton->move(16, 16);
    m_backButton->raise();
}

void MacBalanceView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The back button in the corner is this screen's close control; a second one would compete with it.
    if (Sheet *sheet = Sheet::of(this))
        sheet->setShowsCloseButton(false);
    m_ticker.setShown(true);
    updateAnimatedBalance();
}

void MacBalanceView::hideEvent(QHideEvent *event)
{
    m_ticker.setShown(false);
    QWidget::hideEvent(event);
}

void MacBalanceView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (Sheet *sheet = Sheet::of(this)) {
            sheet->dismiss();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

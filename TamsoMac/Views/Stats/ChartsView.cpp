#include "TamsoMac/Views/Stats/ChartsView.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/MainGlassCardMac.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/LocalCalendar.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Dashboard/MacBalanceView.h"
#include "TamsoMac/Views/Stats/AuraBarChart.h"
#include "TamsoMac/Views/Stats/ChartsHeader.h"
#include "TamsoMac/Views/Stats/MacAppBreakdownSheet.h"
#include "TamsoMac/Views/Stats/MacCalendarPickerSheet.h"
#include "TamsoMac/Views/Stats/UsageCardHeader.h"
#include "TamsoMac/Views/Stats/UsageDayCache.h"
#include "TamsoMac/Views/Stats/UsageListSection.h"
#include "TamsoMac/Views/Stats/UsageTimeRow.h"
#include "platform/Clock.h"

namespace {

// "tap for app breakdown": the way from the chart to the breakdown sheet.
class BreakdownTeaser final : public QAbstractButton
{
public:
    explicit BreakdownTeaser(QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setText(tamsoText(QStringLiteral("tap for app breakdown")));
        setAccessibleName(text());
        setFont(appFont(QStringLiteral("Outfit-Medium"), 15));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 12 + 13 + 32,
                     int(std::ceil(std::max<qreal>(metrics.height(), 13))) + 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace GlassPainting;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(QRectF(rect()), 14), white(isDown() ? 0.1 : 0.06));
        const QRectF inner = QRectF(rect()).adjusted(16, 12, -16, -12);
        painter.setFont(font());
        painter.setPen(white(0.5));
        painter.drawText(inner.adjusted(0, 0, -(13 + 12), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         text());
        Symbol::paint(&painter, QRectF(inner.right() - 13, inner.center().y() - 6.5, 13, 13),
                      QStringLiteral("chevron.right"), white(0.3));
    }
};

} // namespace

const QSize ChartsView::balanceSheetSize(520, 720);

ChartsView::ChartsView(ScreenTimeTracker *tracker, AppBlocker *blocker, QWidget *parent)
    : QWidget(parent)
    , m_tracker(tracker)
    , m_blocker(blocker)
    , m_anchor(Clock::current().now())
    , m_store(std::make_unique<UsageStore>())
    , m_days(std::make_unique<UsageDayCache>(m_store.get()))
    , m_header(new ChartsHeader())
    , m_periodLabel(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Medium"), 16), AppColors::systemGray()))
    , m_cardHeader(new UsageCardHeader(QStringLiteral("headerPhone"), tamsoText(QStringLiteral("tamso time")), 0.7))
    , m_dayContent(new QWidget())
    , m_timeRow(new UsageTimeRow(tamsoText(QStringLiteral("in social media")), m_dayContent))
    , m_dayList(new UsageListSection(m_dayContent))
    , m_chartContent(new QWidget())
    , m_chart(new AuraBarChart(m_chartContent))
    , m_teaser(new BreakdownTeaser(m_chartContent))
{
    setObjectName(QStringLiteral("ChartsView"));
    m_cardHeader->setSubtitle(tamsoText(QStringLiteral("track social media time")));

    auto *dayLayout = new QVBoxLayout(m_dayContent);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    dayLayout->setSpacing(20);
    dayLayout->addWidget(m_timeRow);
    dayLayout->addWidget(m_dayList);

    m_chart->setChartHeight(160);
    auto *chartLayout = new QVBoxLayout(m_chartContent);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(20);
    chartLayout->addWidget(m_chart);
    chartLayout->addWidget(m_teaser);

    auto *timeCard = new QWidget();
    auto *cardLayout = new QVBoxLayout(timeCard);
    cardLayout->setContentsMargins(20, 20, 20, 20);
    cardLayout->setSpacing(20);
    cardLayout->addWidget(m_cardHeader);
    cardLayout->addWidget(m_dayContent);
    cardLayout->addWidget(m_chartContent);
    auto *card = new MainGlassCardMac(24, Qt::white, 0.05, timeCard);

    auto *content = new QWidget();
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(20, 16, 20, 16);
    contentLayout->setSpacing(16);
    contentLayout->addWidget(m_header);
    contentLayout->addWidget(m_periodLabel);
    contentLayout->addWidget(card);
    contentLayout->addStretch(1);

    QuietScrollArea::fill(this, content);

    connect(m_header, &ChartsHeader::timeframeActivated, this, [this](Timeframe timeframe) {
        m_header->setTimeframe(timeframe, true);
        setTimeframe(timeframe);
    });
    connect(m_header, &ChartsHeader::balanceClicked, this, &ChartsView::showBalance);
    connect(m_header, &ChartsHeader::calendarClicked, this, &ChartsView::showCalendar);
    connect(m_chart, &AuraBarChart::selectionChanged, this, [this] { setTimeSelection(m_chart->selection()); });
    connect(m_teaser, &QAbstractButton::clicked, this, &ChartsView::showBreakdown);
    connect(m_dayList, &UsageListSection::filterActivated, this, &ChartsView::setDayFilter);

    connect(m_tracker, &ScreenTimeTracker::totalSocialSecondsTodayChanged, this, &ChartsView::liveReload);
    connect(m_tracker, &ScreenTimeTracker::todayEntriesChanged, this, [this] {
        if (m_timeframe == Timeframe::day && LocalCalendar::isSameDay(m_anchor, Clock::current().now()))
            refreshDayList();
    });
    // The tracked apps and sites decide every figure, past days' too.
    const auto selectionChanged = [this] {
        reload(true);
        refreshDayList();
    };
    connect(SocialSelection::shared(), &SocialSelection::bundleIdsChanged, this, selectionChanged);
    connect(SocialSelection::shared(), &SocialSelection::domainsChanged, this, selectionChanged);
    connect(m_blocker, &AppBlocker::changed, this, &ChartsView::refreshBalance);
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this, &ChartsView::refreshAura);
    connect(this, &ChartsView::breakdownEntriesChanged, this, [this] {
        if (MacAppBreakdownSheet *sheet = breakdownSheet())
            sheet->setContent(m_breakdownEntries, breakdownPeriodTitle());
    });

    m_dayList->setFilter(m_dayFilter);
    refreshAura();
    refreshBalance();
    refreshTimeCard();
}

ChartsView::~ChartsView()
{
    // The sheets live on the window's sheet layer and would outlive the page.
    for (const QPointer<Sheet> &sheet : {m_balanceSheet, m_calendarSheet, m_breakdownSheet}) {
        if (sheet) {
            sheet->disconnect(this);
            sheet->dismiss();
        }
    }
}

void ChartsView::setTimeframe(Timeframe timeframe)
{
    m_header->setTimeframe(timeframe);
    if (timeframe == m_timeframe)
        return;
    m_timeframe = timeframe;
    reload();
}

void ChartsView::setAnchor(const QDateTime &anchor)
{
    if (anchor == m_anchor)
        return;
    m_anchor = anchor;
    reload();
}

void ChartsView::setTimeSelection(std::optional<int> selection)
{
    if (selection == m_timeSelection)
        return;
    m_timeSelection = selection;
    m_chart->setSelection(selection);
    recomputeBreakdown();
}

void ChartsView::setDayFilter(UsageDetailView::UsageFilter filter)
{
    if (filter == m_dayFilter)
        return;
    m_dayFilter = filter;
    m_dayList->setFilter(filter);
    refreshDayList();
}

qint64 ChartsView::fileReads() const
{
    return m_days->fileReads();
}

MacAppBreakdownSheet *ChartsView::breakdownSheet() const
{
    return qobject_cast<MacAppBreakdownSheet *>(m_breakdownSheet.data());
}

void ChartsView::showBalance()
{
    if (m_balanceSheet)
        return;
    m_balanceSheet = new Sheet(new MacBalanceView(m_blocker), balanceSheetSize);
    present(m_balanceSheet);
}

void ChartsView::showCalendar()
{
    if (m_calendarSheet)
        return;
    auto *sheet = new MacCalendarPickerSheet(m_anchor, m_timeframe);
    connect(sheet, &MacCalendarPickerSheet::anchorChosen, this, &ChartsView::setAnchor);
    m_calendarSheet = sheet;
    present(sheet);
}

void ChartsView::showBreakdown()
{
    if (m_breakdownSheet)
        return;
    m_breakdownSheet = new MacAppBreakdownSheet(m_breakdownEntries, breakdownPeriodTitle());
    present(m_breakdownSheet);
}

void ChartsView::present(Sheet *sheet)
{
    // A closed sheet lingers until its deletion; its button must work again at once.
    connect(sheet, &Sheet::dismissed, this, [this, sheet] {
        for (QPointer<Sheet> *slot : {&m_balanceSheet, &m_calendarSheet, &m_breakdownSheet}) {
            if (*slot == sheet)
                *slot = nullptr;
        }
    });
    SheetHost::of(this)->present(sheet);
}

void ChartsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each appearance starts from fresh figures; a window coming back from the taskbar is no new one.
    if (!event->spontaneous())
        reload();
}

void ChartsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The days read while browsing are kept only while the page shows; the next appearance reloads.
    if (!event->spontaneous())
        m_days->clear();
}

void ChartsView::refreshDayList()
{
    if (m_timeframe == Timeframe::day)
        m_dayList->setRows(dayRows());
}

void ChartsView::refreshAura()
{
    const QColor aura = auraColor();
    const qint64 streak = MacDayStreakManager::shared()->currentStreak();
    m_header->setAuraColor(aura);
    m_chart->setAuraColor(aura);
    m_timeRow->setRingColor(aura);
    m_cardHeader->setStreak(streak);
}

void ChartsView::refreshBalance()
{
    m_header->setBalance(m_blocker->effectiveBalance());
}

void ChartsView::refreshTimeCard()
{
    const bool day = m_timeframe == Timeframe::day;
    m_periodLabel->setText(periodLabel());
    m_dayContent->setVisible(day);
    m_chartContent->setVisible(!day);
    if (day) {
        const double seconds = m_stats.isEmpty() ? 0 : m_stats.first().socialSeconds;
        m_timeRow->setSeconds(seconds);
        m_timeRow->setProgress(UsageDetailView::freeScrollProgress(seconds));
        refreshDayList();
    } else {
        m_chart->setLabelEvery(m_timeframe == Timeframe::week ? 1 : 5);
        m_chart->setStats(m_stats);
        m_chart->setSelection(m_timeSelection);
    }
}

#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Models/AppUsageEntry.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"

class AppBlocker;
class AuraBarChart;
class ChartsHeader;
class MacAppBreakdownSheet;
class QAbstractButton;
class QLabel;
class ScreenTimeTracker;
class UsageCardHeader;
class UsageDayCache;
class UsageListSection;
class UsageStore;
class UsageTimeRow;

// The statistics page: the user's social time (time in the tracked apps and sites) for a day, a
// Monday-first week or a calendar month, one figure per day, with the breakdown by app and site. A day
// shows its time with the ring of its social-free share and its list of apps; a week or a month shows a
// bar per day, and a tap on a bar narrows the breakdown to that day. The calendar sheet moves the
// period; the page has no steps of its own.
//
// Nothing is kept between appearances: the figures are worked out again on each appearance, on each
// change of the period, and, while the period holds today, on each change of today's social total.
// Tracked apps and sites are those of the current selection, for past days too.
class ChartsView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartsView)

public:
    enum class Timeframe { day, week, month };
    // day, week, month: the order of the tabs.
    static const QList<Timeframe> &allTimeframes();
    static QString rawValue(Timeframe timeframe);
    static std::optional<Timeframe> timeframeFromRawValue(const QString &raw);

    // One day's figure.
    struct DayStat
    {
        // The start of the local day; also the figure's identity.
        QDateTime date;
        // Seconds in tracked apps and sites that day; 0 for a future day.
        double socialSeconds = 0;
        // The day begins after the start of today.
        bool isFuture = false;

        const QDateTime &id() const { return date; }
        bool operator==(const DayStat &other) const = default;
    };

    static const QSize balanceSheetSize;

    // The host supplies the usage tracker and the blocker; both must outlive the page.
    ChartsView(ScreenTimeTracker *tracker, AppBlocker *blocker, QWidget *parent = nullptr);
    ~ChartsView() override;

    Timeframe timeframe() const { return m_timeframe; }
    // A tab's choice: the period becomes the day, week or month holding the anchor.
    void setTimeframe(Timeframe timeframe);
    QDateTime anchor() const { return m_anchor; }
    void setAnchor(const QDateTime &anchor);
    const QList<DayStat> &stats() const { return m_stats; }
    std::optional<int> timeSelection() const { return m_timeSelection; }
    // A bar's choice (none for the whole period); narrows the breakdown.
    void setTimeSelection(std::optional<int> selection);
    UsageDetailView::UsageFilter dayFilter() const { return m_dayFilter; }
    void setDayFilter(UsageDetailView::UsageFilter filter);
    const QList<AppUsageEntry> &breakdownEntries() const { return m_breakdownEntries; }

    // Rebuilds the day figures and clears the selection. A live refresh keeps the selected day while
    // it is still in the period.
    void reload();
    void recomputeBreakdown();
    bool periodContainsToday() const;
    // The entries of the anchor's day for the day list: today's live ones, or the day file's of more
    // than 0 seconds; largest first, tracked or not.
    QList<AppUsageEntry> dayEntries();
    // The day list: dayEntries under the day filter, as rows.
    UsageDetailView::Rows dayRows();
    std::optional<AuraLevel> auraLevel() const;
    QColor auraColor() const;
    QString periodLabel() const;
    QString breakdownPeriodTitle() const;
    // "today", "yesterday", else "mar 3".
    static QString dayTitle(const QDateTime &date);

    // The three sheets; each is presented at most once at a time.
    void showBalance();
    void showCalendar();
    void showBreakdown();
    Sheet *balanceSheet() const { return m_balanceSheet; }
    Sheet *calendarSheet() const { return m_calendarSheet; }
    MacAppBreakdownSheet *breakdownSheet() const;

    // The pieces, for tests and the gallery.
    ChartsHeader *header() const { return m_header; }
    QLabel *periodLabelView() const { return m_periodLabel; }
    UsageCardHeader *cardHeader() const { return m_cardHeader; }
    UsageTimeRow *timeRow() const { return m_timeRow; }
    UsageListSection *dayList() const { return m_dayList; }
    AuraBarChart *chart() const { return m_chart; }
    QAbstractButton *breakdownTeaser() const { return m_teaser; }
    // How often a usage file was read, for tests and measurements.
    qint64 fileReads() const;

signals:
    void statsChanged();
    void breakdownEntriesChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void reload(bool live);
    DayStat stat(const QDateTime &date, const QDateTime &todayStart);
    QList<AppUsageEntry> entriesOf(const QDate &day);
    void liveReload();
    void present(Sheet *sheet);
    void refreshDayList();
    void refreshAura();
    void refreshBalance();
    void refreshTimeCard();

    ScreenTimeTracker *m_tracker;
    AppBlocker *m_blocker;
    Timeframe m_timeframe = Timeframe::day;
    QDateTime m_anchor;
    QList<DayStat> m_stats;
    std::optional<int> m_timeSelection;
    UsageDetailView::UsageFilter m_dayFilter = UsageDetailView::UsageFilter::tracked;
    QList<AppUsageEntry> m_breakdownEntries;
    std::unique_ptr<UsageStore> m_store;
    std::unique_ptr<UsageDayCache> m_days;

    ChartsHeader *m_header;
    QLabel *m_periodLabel;
    UsageCardHeader *m_cardHeader;
    QWidget *m_dayContent;
    UsageTimeRow *m_timeRow;
    UsageListSection *m_dayList;
    QWidget *m_chartContent;
    AuraBarChart *m_chart;
    QAbstractButton *m_teaser;
    QPointer<Sheet> m_balanceSheet;
    QPointer<Sheet> m_calendarSheet;
    QPointer<Sheet> m_breakdownSheet;
};

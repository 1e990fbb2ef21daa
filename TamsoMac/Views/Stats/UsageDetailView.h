#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

#include "TamsoMac/Models/AppUsageEntry.h"

class ScreenTimeTracker;
class TokenPill;
class UsageCardHeader;
class UsageListSection;
class UsageTimeRow;

// Today's usage as one panel: the aura icon with today's date and the day's free tokens, today's social
// time beside the ring of the day's social-free share, and today's apps and sites (tracked ones or all)
// with the ten largest of at least a minute as rows of their own and the rest folded into one row.
// It follows the tracker live. Its formatter, filter and row rules serve every usage list.
class UsageDetailView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageDetailView)

public:
    // Which entries a usage list shows.
    enum class UsageFilter { tracked, all };
    static const QList<UsageFilter> &allFilters();
    static QString rawValue(UsageFilter filter);
    static std::optional<UsageFilter> filterFromRawValue(const QString &raw);

    // A usage list as rows: its largest entries of at least a minute (all of them, or at most
    // `limit`), and the rest of the entries above 0 seconds folded into one row. maxSeconds is the
    // largest time among the rows, never below 1: the time that gets a full-length pill.
    struct Rows
    {
        QList<AppUsageEntry> top;
        double otherSeconds = 0;
        qint64 otherCount = 0;
        double maxSeconds = 1;

        bool isEmpty() const { return top.isEmpty() && otherCount == 0; }
        bool operator==(const Rows &other) const = default;
    };
    static constexpr qsizetype rowLimit = 10;
    // Entries in display order, largest first.
    static Rows rows(const QList<AppUsageEntry> &entries, std::optional<qsizetype> limit = rowLimit);

    // "2h 5m", "12m", "<1m" under a minute and "0m" under a second, in the current locale.
    static QString formatDuration(double seconds);

    // A usage key counts as social when its app is among the tracked apps, or, for "web:" and a site,
    // when the site is among the tracked sites; compared exactly, letter case included.
    static bool isTracked(const QString &key, const QSet<QString> &bundleIds, const QSet<QString> &domains);
    // The same against the user's current selection.
    static bool isTracked(const QString &key);
    // The entries that the filter keeps, in their order.
    static QList<AppUsageEntry> filtered(const QList<AppUsageEntry> &entries, UsageFilter filter);
    // What a row calls an entry: a site's domain, else the app's name (its id when it has none).
    static QString rowName(const AppUsageEntry &entry);

    // The minutes of the day not spent in tracked apps and sites: the day's free tokens.
    static qint64 tokensToday(double socialSeconds);
    // The social-free share of the day, 0 to 1.
    static double freeScrollProgress(double socialSeconds);
    // The accent of the streak: its aura level's glow, the brand colour below one day.
    static QColor auraColor(qint64 streak);
    // "monday, dec 14" for today by the clock.
    static QString dateSubtitle();

    explicit UsageDetailView(ScreenTimeTracker *tracker, QWidget *parent = nullptr);

    UsageFilter selectedFilter() const { return m_selectedFilter; }
    void setSelectedFilter(UsageFilter filter);
    // What the list shows now.
    const Rows &shownRows() const { return m_rows; }
    QList<AppUsageEntry> displayedEntries() const;

    UsageCardHeader *header() const { return m_header; }
    TokenPill *tokenPill() const { return m_tokenPill; }
    UsageTimeRow *timeRow() const { return m_timeRow; }
    UsageListSection *listSection() const { return m_list; }

    // Reads the tracker and the streak again.
    void refresh();

private:
    ScreenTimeTracker *m_tracker;
    UsageFilter m_selectedFilter = UsageFilter::tracked;
    Rows m_rows;
    UsageCardHeader *m_header;
    TokenPill *m_tokenPill;
    UsageTimeRow *m_timeRow;
    UsageListSection *m_list;
};

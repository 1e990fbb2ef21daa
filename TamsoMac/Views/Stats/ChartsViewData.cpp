// The statistics page's periods and figures; its widgets are in ChartsView.cpp.
#include "TamsoMac/Views/Stats/ChartsView.h"

#include <QHash>

#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Helpers/LocalCalendar.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Stats/UsageDayCache.h"
#include "platform/Clock.h"

namespace {

QDateTime now()
{
    return Clock::current().now();
}

} // namespace

const QList<ChartsView::Timeframe> &ChartsView::allTimeframes()
{
    static const QList<Timeframe> timeframes = {Timeframe::day, Timeframe::week, Timeframe::month};
    return timeframes;
}

QString ChartsView::rawValue(Timeframe timeframe)
{
    switch (timeframe) {
    case Timeframe::day:
        return QStringLiteral("day");
    case Timeframe::week:
        return QStringLiteral("week");
    case Timeframe::month:
        return QStringLiteral("month");
    }
    return {};
}

std::optional<ChartsView::Timeframe> ChartsView::timeframeFromRawValue(const QString &raw)
{
    for (Timeframe timeframe : allTimeframes()) {
        if (rawValue(timeframe) == raw)
            return timeframe;
    }
    return std::nullopt;
}

void ChartsView::reload()
{
    reload(false);
}

void ChartsView::liveReload()
{
    if (periodContainsToday())
        reload(true);
}

void ChartsView::reload(bool live)
{
    const QDateTime todayStart = LocalCalendar::startOfDay(now());
    const LocalCalendar calendar = LocalCalendar::mondayFirst();
    QList<DayStat> list;
    if (m_timeframe == Timeframe::day) {
        list.append(stat(m_anchor, todayStart));
    } else {
        const std::optional<LocalCalendar::Interval> interval
            = m_timeframe == Timeframe::week ? calendar.weekInterval(m_anchor) : calendar.monthInterval(m_anchor);
        if (!interval) {
            // A period the calendar cannot place shows nothing; selection and breakdown stay.
            m_stats.clear();
            emit statsChanged();
            refreshTimeCard();
            return;
        }
        // Day by day on the date: a day that begins after a skipped midnight does not shift the next.
        for (QDate day = LocalCalendar::localDate(interval->start);; day = day.addDays(1)) {
            const QDateTime start = LocalCalendar::startOfDay(day);
            if (!start.isValid() || start >= interval->end)
                break;
            list.append(stat(start, todayStart));
        }
    }

    // A live refresh keeps the chosen day while the period still holds it; any other reload starts over.
    std::optional<int> selection;
    if (live && m_timeSelection && *m_timeSelection >= 0 && *m_timeSelection < m_stats.size()) {
        const QDateTime chosen = m_stats[*m_timeSelection].date;
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].date == chosen && !list[i].isFuture)
                selection = i;
        }
    }
    m_stats = list;
    m_timeSelection = selection;
    emit statsChanged();
    recomputeBreakdown();
    refreshTimeCard();
}

ChartsView::DayStat ChartsView::stat(const QDateTime &date, const QDateTime &todayStart)
{
    const QDateTime day = LocalCalendar::startOfDay(date);
    if (day > todayStart)
        return {day, 0, true};
    if (day == todayStart)
        return {day, UsageDayCache::cleanSeconds(m_tracker->totalSocialSecondsToday()), false};
    const SocialSelection *selection = SocialSelection::shared();
    const QSet<QString> bundleIds = selection->bundleIds();
    const QSet<QString> domains = selection->domains();
    double seconds = 0;
    for (const AppUsageEntry &entry : entriesOf(LocalCalendar::localDate(day))) {
        if (UsageDetailView::isTracked(entry.bundleId, bundleIds, domains))
            seconds += entry.totalSeconds;
    }
    return {day, seconds, false};
}

QList<AppUsageEntry> ChartsView::entriesOf(const QDate &day)
{
    return m_days->entries(day);
}

void ChartsView::recomputeBreakdown()
{
    QList<QDateTime> days;
    if (m_timeSelection && *m_timeSelection >= 0 && *m_timeSelection < m_stats.size()
        && !m_stats[*m_timeSelection].isFuture) {
        days.append(m_stats[*m_timeSelection].date);
    } else {
        for (const DayStat &stat : std::as_const(m_stats)) {
            if (!stat.isFuture)
                days.append(stat.date);
        }
    }

    const SocialSelection *selection = SocialSelection::shared();
    const QSet<QString> bundleIds = selection->bundleIds();
    const QSet<QString> domains = selection->domains();
    const QDateTime present = now();
    // Merged per key in the order first seen, so entries of equal time keep a stable order.
    QList<AppUsageEntry> merged;
    QHash<QString, qsizetype> position;
    for (const QDateTime &day : std::as_const(days)) {
        const QList<AppUsageEntry> entries = LocalCalendar::isSameDay(day, present)
            ? UsageDayCache::cleaned(m_tracker->todayEntries().values())
            : entriesOf(LocalCalendar::localDate(day));
        for (const AppUsageEntry &entry : entries) {
            if (!UsageDetailView::isTracked(entry.bundleId, bundleIds, domains) || !(entry.totalSeconds > 0))
                continue;
            const auto held = position.constFind(entry.bundleId);
            if (held != position.constEnd()) {
                merged[*held].totalSeconds += entry.totalSeconds;
            } else {
                position.insert(entry.bundleId, merged.size());
                merged.append(entry);
            }
        }
    }
    m_breakdownEntries = UsageDayCache::sortedLargestFirst(merged);
    emit breakdownEntriesChanged();
}

bool ChartsView::periodContainsToday() const
{
    const QDateTime present = now();
    switch (m_timeframe) {
    case Timeframe::day:
        return LocalCalendar::isSameDay(m_anchor, present);
    case Timeframe::week:
        return LocalCalendar::mondayFirst().isSameWeek(m_anchor, present);
    case Timeframe::month:
        return LocalCalendar::isSameMonth(m_anchor, present);
    }
    return false;
}

QList<AppUsageEntry> ChartsView::dayEntries()
{
    if (LocalCalendar::isSameDay(m_anchor, now()))
        return UsageDayCache::sortedLargestFirst(UsageDayCache::cleaned(m_tracker->todaySorted()));
    QList<AppUsageEntry> entries;
    for (const AppUsageEntry &entry : entriesOf(LocalCalendar::localDate(m_anchor))) {
        if (entry.totalSeconds > 0)
            entries.append(entry);
    }
    return UsageDayCache::sortedLargestFirst(entries);
}

UsageDetailView::Rows ChartsView::dayRows()
{
    return UsageDetailView::rows(UsageDetailView::filtered(dayEntries(), m_dayFilter));
}

std::optional<AuraLevel> ChartsView::auraLevel() const
{
    return AuraLevel::getCurrentLevel(MacDayStreakManager::shared()->currentStreak());
}

QColor ChartsView::auraColor() const
{
    const std::optional<AuraLevel> level = auraLevel();
    return level ? level->glowColor() : AppColors::brandPrimary();
}

QString ChartsView::periodLabel() const
{
    QString label;
    switch (m_timeframe) {
    case Timeframe::day:
        label = DateText::format(LocalCalendar::localDate(m_anchor), u"d MMM, yyyy");
        break;
    case Timeframe::week:
        if (const auto interval = LocalCalendar::mondayFirst().weekInterval(m_anchor)) {
            label = DateText::format(LocalCalendar::localDate(interval->start), u"MMM d") + QStringLiteral(" \u2013 ")
                + DateText::format(LocalCalendar::localDate(interval->end.addSecs(-1)), u"MMM d");
        }
        break;
    case Timeframe::month:
        label = DateText::format(LocalCalendar::localDate(m_anchor), u"MMMM yyyy");
        break;
    }
    return DateText::lowered(label);
}

QString ChartsView::breakdownPeriodTitle() const
{
    if (m_timeSelection && *m_timeSelection >= 0 && *m_timeSelection < m_stats.size())
        return dayTitle(m_stats[*m_timeSelection].date);
    return m_timeframe == Timeframe::day ? dayTitle(m_anchor) : periodLabel();
}

QString ChartsView::dayTitle(const QDateTime &date)
{
    const QDateTime present = now();
    if (LocalCalendar::isSameDay(date, present))
        return tamsoText(QStringLiteral("today"));
    const std::optional<QDateTime> yesterday = LocalCalendar::addingDays(present, -1);
    if (yesterday && LocalCalendar::isSameDay(date, *yesterday))
        return tamsoText(QStringLiteral("yesterday"));
    return DateText::lowered(DateText::format(LocalCalendar::localDate(date), u"MMM d"));
}

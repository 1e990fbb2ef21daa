#include "TamsoMac/Views/Stats/UsageDetailView.h"
#include "TamsoMac/Models/AppUsageEntry.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/MainGlassCardMac.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Helpers/LocalCalendar.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Stats/TokenPill.h"
#include "TamsoMac/Views/Stats/UsageCardHeader.h"
#include "TamsoMac/Views/Stats/UsageDayCache.h"
#include "TamsoMac/Views/Stats/UsageListSection.h"
#include "TamsoMac/Views/Stats/UsageTimeRow.h"
#include "platform/Clock.h"

namespace {

} // namespace

const QList<UsageDetailView::UsageFilter> &UsageDetailView::allFilters()
{
    static const QList<UsageFilter> filters = {UsageFilter::tracked, UsageFilter::all};
    return filters;
}

QString UsageDetailView::rawValue(UsageFilter filter)
{
    return filter == UsageFilter::tracked ? QStringLiteral("tracked") : QStringLiteral("all");
}

std::optional<UsageDetailView::UsageFilter> UsageDetailView::filterFromRawValue(const QString &raw)
{
    for (UsageFilter filter : allFilters()) {
        if (rawValue(filter) == raw)
            return filter;
    }
    return std::nullopt;
}

UsageDetailView::Rows UsageDetailView::rows(const QList<AppUsageEntry> &entries, std::optional<qsizetype> limit)
{
    Rows rows;
    for (const AppUsageEntry &entry : entries) {
        if (entry.totalSeconds >= 60 && (!limit || rows.top.size() < *limit)) {
            rows.top.append(entry);
        } else if (entry.totalSeconds > 0) {
            rows.otherSeconds += entry.totalSeconds;
            ++rows.otherCount;
        }
    }
    for (const AppUsageEntry &entry : std::as_const(rows.top))
        rows.maxSeconds = std::max(rows.maxSeconds, entry.totalSeconds);
    return rows;
}

QString UsageDetailView::formatDuration(double seconds)
{
    // Whole seconds, truncated; anything outside a sane range is treated as its nearest bound.
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0.0;
    const qint64 s = whole <= 0 ? 0 : (whole >= 9e15 ? qint64(9e15) : qint64(whole));
    if (s >= 3600)
        return tamsoText(QStringLiteral("%lldh %lldm"), s / 3600, (s % 3600) / 60);
    if (s < 1)
        return tamsoText(QStringLiteral("0m"));
    if (s < 60)
        return tamsoText(QStringLiteral("<1m"));
    return tamsoText(QStringLiteral("%lldm"), s / 60);
}

bool UsageDetailView::isTracked(const QString &key, const QSet<QString> &bundleIds, const QSet<QString> &domains)
{
    if (key.startsWith(kWebKeyPrefix))
        return domains.contains(key.mid(kWebKeyPrefix.size()));
    return bundleIds.contains(key);
}

bool UsageDetailView::isTracked(const QString &key)
{
    const SocialSelection *selection = SocialSelection::shared();
    return isTracked(key, selection->bundleIds(), selection->domains());
}

QList<AppUsageEntry> UsageDetailView::filtered(const QList<AppUsageEntry> &entries, UsageFilter filter)
{
    if (filter == UsageFilter::all)
        return entries;
    const SocialSelection *selection = SocialSelection::shared();
    const QSet<QString> bundleIds = selection->bundleIds();
    const QSet<QString> domains = selection->domains();
    QList<AppUsageEntry> kept;
    for (const AppUsageEntry &entry : entries) {
        if (isTracked(entry.bundleId, bundleIds, domains))
            kept.append(entry);
    }
    return kept;
}

QString UsageDetailView::rowName(const AppUsageEntry &entry)
{
    if (entry.bundleId.startsWith(kWebKeyPrefix))
        return entry.bundleId.mid(kWebKeyPrefix.size());
    return entry.appName.isEmpty() ? entry.bundleId : entry.appName;
}

qint64 UsageDetailView::tokensToday(double socialSeconds)
{
    const double seconds = std::clamp(UsageDayCache::cleanSeconds(socialSeconds), 0.0, 86'400.0);
    return std::max<qint64>(0, 1440 - qint64(seconds / 60));
}

double UsageDetailView::freeScrollProgress(double socialSeconds)
{
    return double(tokensToday(socialSeconds)) / 1440.0;
}

QColor UsageDetailView::auraColor(qint64 streak)
{
    if (const std::optional<AuraLevel> level = AuraLevel::getCurrentLevel(streak))
        return level->glowColor();
    return AppColors::brandPrimary();
}

QString UsageDetailView::dateSubtitle()
{
    return DateText::lowered(DateText::weekdayDayMonth(LocalCalendar::localDate(Clock::current().now())));
}

UsageDetailView::UsageDetailView(ScreenTimeTracker *tracker, QWidget *parent)
    : QWidget(parent)
    , m_tracker(tracker)
    , m_header(new UsageCardHeader(QStringLiteral("headerPhone"), tamsoText(QStringLiteral("tamso time")), 0.5))
    , m_tokenPill(new TokenPill())
    , m_timeRow(new UsageTimeRow(tamsoText(QStringLiteral("in social media today"))))
    , m_list(new UsageListSection())
{
    setObjectName(QStringLiteral("UsageDetailView"));
    m_header->setTrailing(m_tokenPill);

    auto *sections = new QWidget();
    auto *sectionsLayout = new QVBoxLayout(sections);
    sectionsLayout->setContentsMargins(20, 20, 20, 20);
    sectionsLayout->setSpacing(30);
    sectionsLayout->addWidget(m_header);
    sectionsLayout->addWidget(m_timeRow);
    sectionsLayout->addWidget(m_list);
    auto *card = new MainGlassCardMac(24, Qt::white, 0.05, sections);

    auto *content = new QWidget();
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(20, 16, 20, 16);
    contentLayout->addWidget(card);
    contentLayout->addStretch(1);

    QuietScrollArea::fill(this, content);

    m_list->setFilter(m_selectedFilter);
    connect(m_list, &UsageListSection::filterActivated, this, &UsageDetailView::setSelectedFilter);
    connect(m_tracker, &ScreenTimeTracker::totalSocialSecondsTodayChanged, this, &UsageDetailView::refresh);
    connect(m_tracker, &ScreenTimeTracker::todayEntriesChanged, this, &UsageDetailView::refresh);
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this, &UsageDetailView::refresh);
    connect(SocialSelection::shared(), &SocialSelection::bundleIdsChanged, this, &UsageDetailView::refresh);
    connect(SocialSelection::shared(), &SocialSelection::domainsChanged, this, &UsageDetailView::refresh);
    refresh();
}

void UsageDetailView::setSelectedFilter(UsageFilter filter)
{
    if (filter == m_selectedFilter)
        return;
    m_selectedFilter = filter;
    m_list->setFilter(filter);
    refresh();
}

QList<AppUsageEntry> UsageDetailView::displayedEntries() const
{
    return filtered(UsageDayCache::cleaned(m_tracker->todaySorted()), m_selectedFilter);
}

void UsageDetailView::refresh()
{
    const double seconds = UsageDayCache::cleanSeconds(m_tracker->totalSocialSecondsToday());
    const qint64 streak = MacDayStreakManager::shared()->currentStreak();
    const QColor aura = auraColor(streak);
    m_header->setStreak(streak);
    m_header->setSubtitle(dateSubtitle());
    m_tokenPill->setTokens(tokensToday(seconds));
    m_tokenPill->setAuraColor(aura);
    m_timeRow->setSeconds(seconds);
    m_timeRow->setProgress(freeScrollProgress(seconds));
    m_timeRow->setRingColor(aura);
    m_rows = rows(displayedEntries());
    m_list->setRows(m_rows);
}

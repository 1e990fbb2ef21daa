#include <QDate>
#include <QScrollArea>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Helpers/DayKey.h"
#include "TamsoMac/Helpers/LocalCalendar.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "TamsoMac/Views/Stats/AuraBarChart.h"
#include "TamsoMac/Views/Stats/ChartsView.h"
#include "TamsoMac/Views/Stats/MacCalendarPickerSheet.h"
#include "TamsoMac/Views/Stats/MonthGridCalendar.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"

using Timeframe = ChartsView::Timeframe;

namespace {

// The statistics page shots show a longer history than the profile's today and yesterday: every day
// from 1 February on, with apps and sites of varied lengths, a few under a minute, and an untracked
// editor.
void seedHistory(GalleryFixture &)
{
    struct App
    {
        QString key;
        QString name;
    };
    const QList<App> apps = {
        {GalleryFixture::telegram, QStringLiteral("Telegram")},
        {GalleryFixture::discord, QStringLiteral("Discord")},
        {QStringLiteral("web:") + GalleryFixture::instagram, GalleryFixture::instagram},
        {QStringLiteral("web:") + GalleryFixture::youtube, GalleryFixture::youtube},
        {QStringLiteral("web:reddit.com"), QStringLiteral("reddit.com")},
        {QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("WhatsApp")},
        {QStringLiteral("web:x.com"), QStringLiteral("x.com")},
        {QStringLiteral("com.vk.vkclient"), QStringLiteral("VK")},
        {QStringLiteral("web:twitch.tv"), QStringLiteral("twitch.tv")},
        {QStringLiteral("com.facebook.Messenger"), QStringLiteral("Messenger")},
        {QStringLiteral("web:linkedin.com"), QStringLiteral("linkedin.com")},
        {QStringLiteral("web:pinterest.com"), QStringLiteral("pinterest.com")},
    };
    UsageStore store;
    const QDate yesterday = LocalCalendar::localDate(GalleryFixture::fixedNow()).addDays(-1);
    for (QDate day(2026, 2, 1); day < yesterday; day = day.addDays(1)) {
        const int d = int(QDate(2026, 2, 1).daysTo(day));
        QList<AppUsageEntry> entries;
        for (int i = 0; i < apps.size(); ++i) {
            // Minutes that rise and fall over the weeks, fewer for the later apps; the last ones often
            // stay under a minute.
            const double minutes = ((d * 7 + i * 11) % 23 + (day.dayOfWeek() >= 6 ? 14 : 2)) * 3.0 / (i + 1);
            const double seconds = i >= 10 ? 20 + (d * 13 + i) % 35 : minutes * 60 + (d * 17 + i * 5) % 60;
            entries.append({apps[i].key, apps[i].name, seconds, DayKey::fromDate(day)});
        }
        entries.append({QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), 3600.0 + d * 60,
                        DayKey::fromDate(day)});
        store.save(entries, DayKey::fromDate(day));
    }
}

ChartsView *chartsOf(MainWindow *main)
{
    return qobject_cast<ChartsView *>(main->currentPage());
}

// The window on the charts page, the page then moved into its state.
Shot pageShot(const QString &name, std::function<void(ChartsView *)> state)
{
    return Shot {.name = name,
                 .make = [](GalleryFixture &) { return new TamsoWindowGroup({}); },
                 .size = QSize(960, 820),
                 .setUp = seedHistory,
                 .shown =
                     [state = std::move(state)](QWidget *widget, GalleryFixture &) {
                         auto *group = qobject_cast<TamsoWindowGroup *>(widget);
                         auto *main = group ? qobject_cast<MainWindow *>(group->content()) : nullptr;
                         if (!main)
                             return;
                         main->setSidebarSelection(SidebarItem::charts);
                         if (ChartsView *page = chartsOf(main)) {
                             // On screen first: its appearance loads the figures and would undo the state.
                             page->show();
                             state(page);
                         }
                     }};
}

// Down to the end of the page's list, as a user scrolls to its folded row.
void scrollToEnd(ChartsView *page)
{
    if (auto *scroll = page->findChild<QScrollArea *>()) {
        scroll->widget()->adjustSize();
        scroll->ensureVisible(0, scroll->widget()->sizeHint().height(), 0, 0);
    }
}

QDateTime day(int month, int dayOfMonth)
{
    return QDateTime(QDate(2026, month, dayOfMonth), QTime(12, 0));
}

} // namespace

void addStatsShots(Gallery &gallery)
{
    gallery.add(pageShot(QStringLiteral("stats-day"), [](ChartsView *) {}));
    gallery.add(pageShot(QStringLiteral("stats-day-all-apps"),
                         [](ChartsView *page) { page->setDayFilter(UsageDetailView::UsageFilter::all); }));
    gallery.add(pageShot(QStringLiteral("stats-day-past-folded"), [](ChartsView *page) {
        page->setAnchor(day(3, 7));
        page->setDayFilter(UsageDetailView::UsageFilter::all);
        scrollToEnd(page);
    }));
    gallery.add(pageShot(QStringLiteral("stats-day-empty"), [](ChartsView *page) { page->setAnchor(day(1, 20)); }));
    gallery.add(pageShot(QStringLiteral("stats-week"), [](ChartsView *page) {
        page->setTimeframe(Timeframe::week);
        page->setAnchor(day(3, 4));
    }));
    gallery.add(
        pageShot(QStringLiteral("stats-week-current"), [](ChartsView *page) { page->setTimeframe(Timeframe::week); }));
    gallery.add(pageShot(QStringLiteral("stats-month-selected-bar"), [](ChartsView *page) {
        page->setTimeframe(Timeframe::month);
        page->chart()->tap(5);
    }));
    gallery.add(pageShot(QStringLiteral("stats-month-past"), [](ChartsView *page) {
        page->setTimeframe(Timeframe::month);
        page->setAnchor(day(2, 14));
    }));
    gallery.add(pageShot(QStringLiteral("stats-sheet-breakdown"), [](ChartsView *page) {
        page->setTimeframe(Timeframe::month);
        page->showBreakdown();
    }));
    gallery.add(pageShot(QStringLiteral("stats-sheet-breakdown-day"), [](ChartsView *page) {
        page->setTimeframe(Timeframe::week);
        page->chart()->tap(0);
        page->showBreakdown();
    }));
    gallery.add(pageShot(QStringLiteral("stats-sheet-breakdown-empty"), [](ChartsView *page) {
        page->setTimeframe(Timeframe::week);
        page->setAnchor(day(1, 14));
        page->showBreakdown();
    }));
    gallery.add(pageShot(QStringLiteral("stats-sheet-calendar-day"), [](ChartsView *page) { page->showCalendar(); }));
    // March takes six weeks, February five: the sheet fits each month's rows as the user steps.
    gallery.add(pageShot(QStringLiteral("stats-sheet-calendar-day-five-rows"), [](ChartsView *page) {
        page->showCalendar();
        if (auto *sheet = qobject_cast<MacCalendarPickerSheet *>(page->calendarSheet()))
            sheet->calendar()->goBack();
    }));
    gallery.add(pageShot(QStringLiteral("stats-sheet-calendar-day-six-rows-after-five"), [](ChartsView *page) {
        page->showCalendar();
        if (auto *sheet = qobject_cast<MacCalendarPickerSheet *>(page->calendarSheet())) {
            sheet->calendar()->goBack();
            sheet->calendar()->goForward();
        }
    }));
    gallery.add(pageShot(QStringLiteral("stats-sheet-calendar-week"), [](ChartsView *page) {
        page->setTimeframe(Timeframe::week);
        page->setAnchor(day(2, 25));
        page->showCalendar();
    }));
    gallery.add(pageShot(QStringLiteral("stats-sheet-calendar-month"), [](ChartsView *page) {
        page->setTimeframe(Timeframe::month);
        page->showCalendar();
    }));
    gallery.add(pageShot(QStringLiteral("stats-sheet-balance"), [](ChartsView *page) { page->showBalance(); }));

    // The today panel, as a host would present it.
    gallery.add(Shot {.name = QStringLiteral("stats-today-panel"),
                      .make =
                          [](GalleryFixture &) {
                              const std::optional<AuraLevel> level
                                  = AuraLevel::getCurrentLevel(MacDayStreakManager::shared()->currentStreak());
                              return onBackdrop(new UsageDetailView(ScreenTimeTracker::shared()),
                                                AuraLevel::blobColorsForBackground(level), Placement::fullWidth);
                          },
                      .size = QSize(560, 900)});
}

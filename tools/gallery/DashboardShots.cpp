#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Views/Dashboard/BalanceChartSection.h"
#include "TamsoMac/Views/Dashboard/BalanceHistoryChart.h"
#include "TamsoMac/Views/Dashboard/DailyClaim.h"
#include "TamsoMac/Views/Dashboard/DashboardView.h"
#include "TamsoMac/Views/Dashboard/MacAuraInfoSheet.h"
#include "TamsoMac/Views/Dashboard/MacBalanceView.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

using namespace std::chrono_literals;

namespace {

// The main window on its dashboard, once the user has done what shown does.
Shot dashboardShot(const QString &name, std::function<void(GalleryFixture &)> setUp,
                   std::function<void(DashboardView *, GalleryFixture &)> shown = {},
                   std::chrono::milliseconds settle = 1500ms)
{
    Shot shot = windowShot(
        QStringLiteral("dashboard-") + name,
        [shown = std::move(shown)](MainWindow *main, GalleryFixture &fixture) {
            fixture.runPending();
            if (auto *page = qobject_cast<DashboardView *>(main->currentPage()); page && shown)
                shown(page, fixture);
            fixture.runPending();
        },
        std::move(setUp));
    shot.settle = settle;
    return shot;
}

void toYesterday(DashboardView *page, GalleryFixture &)
{
    page->setDayIndex(1);
}

void withoutYesterday(GalleryFixture &)
{
    QFile::remove(UsageStore().fileName(ScreenTimeTracker::dateString(1)));
}

Shot balanceShot(const QString &name, std::function<void(GalleryFixture &)> setUp,
                 std::function<void(MacBalanceView *, GalleryFixture &)> shown = {},
                 std::chrono::milliseconds settle = 1500ms)
{
    return Shot {.name = QStringLiteral("balance-") + name,
                 .make = [](GalleryFixture &) { return new MacBalanceView(AppBlocker::shared()); },
                 .size = QSize(520, 720),
                 .setUp = std::move(setUp),
                 .shown =
                     [shown = std::move(shown)](QWidget *widget, GalleryFixture &fixture) {
                         if (shown)
                             shown(qobject_cast<MacBalanceView *>(widget), fixture);
                         fixture.runPending();
                     },
                 .settle = settle};
}

// The streak the sheet reads is the phone's while an account is mirrored: the quickest way to any streak.
void streakOf(qint64 days)
{
    MacAccountManager *account = MacAccountManager::shared();
    account->setLinkedUidForTesting(QStringLiteral("gallery-uid"));
    MacAccountManager::MirroredAccount mirror;
    mirror.streak = days;
    mirror.tokenBalance = GalleryFixture::balance;
    account->setMirrorForTesting(mirror);
}

Shot auraShot(const QString &name, std::function<void(GalleryFixture &)> setUp, bool scrolledToEnd = false)
{
    return Shot {.name = QStringLiteral("aura-") + name,
                 .make = [](GalleryFixture &) { return new MacAuraInfoSheet(MacDayStreakManager::shared()); },
                 .size = QSize(520, 720),
                 .setUp = std::move(setUp),
                 .shown =
                     [scrolledToEnd](QWidget *widget, GalleryFixture &fixture) {
                         fixture.runPending();
                         if (scrolledToEnd) {
                             if (auto *scroll = widget->findChild<QScrollArea *>())
                                 scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                         }
                         fixture.runPending();
                     }};
}

// The user's interface language for one sheet: set before the sheet is built, restored with it.
class LocaleForSheet final : public QObject
{
public:
    explicit LocaleForSheet(const QLocale &locale)
        : m_saved(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~LocaleForSheet() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// The sheet in Russian, whose day counts take three forms.
Shot russianAuraShot(const QString &name, qint64 streak)
{
    Shot shot = auraShot(name, [streak](GalleryFixture &fixture) {
        streakOf(streak);
        fixture.runPending();
    });
    shot.make = [](GalleryFixture &) {
        auto *locale = new LocaleForSheet(QLocale(QLocale::Russian, QLocale::Russia));
        auto *sheet = new MacAuraInfoSheet(MacDayStreakManager::shared());
        locale->setParent(sheet);
        return sheet;
    };
    return shot;
}

} // namespace

void addDashboardShots(Gallery &gallery)
{
    gallery.add(dashboardShot(QStringLiteral("today"), {}));
    gallery.add(dashboardShot(QStringLiteral("yesterday-claim"), {}, toYesterday));
    gallery.add(dashboardShot(
        QStringLiteral("yesterday-claimed"), {},
        [](DashboardView *page, GalleryFixture &) {
            page->setDayIndex(1);
            page->claim()->claim();
        },
        3000ms));
    gallery.add(dashboardShot(
        QStringLiteral("claim-burst"), {},
        [](DashboardView *page, GalleryFixture &) {
            page->setDayIndex(1);
            page->claim()->claim();
        },
        400ms));
    gallery.add(dashboardShot(QStringLiteral("card-switch"), {}, toYesterday, 110ms));
    gallery.add(dashboardShot(QStringLiteral("yesterday-no-data"), withoutYesterday, toYesterday));
    gallery.add(dashboardShot(
        QStringLiteral("yesterday-welcome-bonus"),
        [](GalleryFixture &fixture) {
            withoutYesterday(fixture);
            fixture.beginFirstDay();
            fixture.walkTutorialTo(MacWelcomeDialogManager::Step::claimPrompt);
        },
        toYesterday, 4000ms));
    gallery.add(dashboardShot(
        QStringLiteral("tutorial-swipe"),
        [](GalleryFixture &fixture) {
            fixture.beginFirstDay();
            fixture.walkTutorialTo(MacWelcomeDialogManager::Step::swipePrompt);
        },
        {}, 4000ms));
    gallery.add(dashboardShot(QStringLiteral("linked-today"), [](GalleryFixture &fixture) { fixture.linkAccount(); }));
    gallery.add(dashboardShot(
        QStringLiteral("linked-yesterday-phone"), [](GalleryFixture &fixture) { fixture.linkAccount(); }, toYesterday,
        3000ms));
    gallery.add(
        dashboardShot(QStringLiteral("soft-session"), [](GalleryFixture &fixture) { fixture.startSoftSession(); }));
    gallery.add(
        dashboardShot(QStringLiteral("hard-session"), [](GalleryFixture &fixture) { fixture.startHardSession(); }));

    gallery.add(balanceShot(QStringLiteral("week"), {}));
    gallery.add(balanceShot(QStringLiteral("rolling"), {}, {}, 130ms));
    gallery.add(balanceShot(QStringLiteral("month"), {}, [](MacBalanceView *view, GalleryFixture &) {
        view->setSelectedPeriod(BalanceChart::BalancePeriod::month);
    }));
    gallery.add(balanceShot(QStringLiteral("year-day-selected"), {}, [](MacBalanceView *view, GalleryFixture &) {
        view->setSelectedPeriod(BalanceChart::BalancePeriod::year);
        BalanceHistoryChart *chart = view->chartSection()->chart();
        const QPointF at(chart->plotRect().left() + chart->plotRect().width() * 0.93, 100);
        QMouseEvent press(QEvent::MouseButtonPress, at, chart->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &press);
    }));
    gallery.add(balanceShot(QStringLiteral("linked"), [](GalleryFixture &fixture) { fixture.linkAccount(); }));
    gallery.add(balanceShot(QStringLiteral("linked-syncing"),
                            [](GalleryFixture &fixture) { fixture.linkAccountAwaitingBalance(); }));
    gallery.add(dashboardShot(QStringLiteral("sheet-balance"), {},
                              [](DashboardView *page, GalleryFixture &) { page->setShowBalance(true); }));

    gallery.add(auraShot(QStringLiteral("no-streak"), [](GalleryFixture &fixture) {
        streakOf(0);
        fixture.runPending();
    }));
    gallery.add(auraShot(QStringLiteral("first-day"), [](GalleryFixture &fixture) {
        streakOf(1);
        fixture.runPending();
    }));
    gallery.add(russianAuraShot(QStringLiteral("first-day-russian"), 1));
    gallery.add(russianAuraShot(QStringLiteral("three-days-russian"), 3));
    gallery.add(auraShot(QStringLiteral("streak"), {}));
    gallery.add(auraShot(QStringLiteral("streak-path"), {}, true));
    gallery.add(auraShot(QStringLiteral("year"), [](GalleryFixture &fixture) {
        streakOf(365);
        fixture.runPending();
    }));
    gallery.add(auraShot(
        QStringLiteral("lumen-path"),
        [](GalleryFixture &fixture) {
            streakOf(1000);
            fixture.runPending();
        },
        true));
    gallery.add(auraShot(QStringLiteral("lumen"), [](GalleryFixture &fixture) {
        streakOf(1000);
        fixture.runPending();
    }));
    gallery.add(dashboardShot(QStringLiteral("sheet-aura"), {},
                              [](DashboardView *page, GalleryFixture &) { page->setShowAuraInfo(true); }));
}

// The statistics page's two hot paths, each against a plain baseline measured in the same iteration
// ("ratio" is ours over the baseline; the "ms" counters are the absolute figures).
//  - monthReload*: the month view's reload from 31 day files of 500 entries each (target: under 20 ms),
//    once with every file read for the first time and once as the live refresh does it, with the
//    files unchanged. Baseline: reading the 31 files' bytes.
//  - monthChartRepaint: the month chart drawn again after browsing a year of day files (365 files);
//    no file may be read during the repaints (target: under 5 ms). Baseline: filling the same image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

#include <chrono>
#include <memory>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/DayKey.h"
#include "TamsoMac/Views/Stats/AuraBarChart.h"
#include "TamsoMac/Views/Stats/ChartsView.h"
#include "TestSandbox.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kEntries = 500;

QDateTime local(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone::systemTimeZone());
}

// A private home on the manual clock (20 January 2027) with the fake platform, half of every day's
// 500 entries on tracked sites.
class Session
{
public:
    Session()
    {
        m_sandbox.clock().setNow(local(2027, 1, 20));
        QSet<QString> domains;
        for (int i = 1; i < kEntries; i += 2)
            domains.insert(QStringLiteral("site%1.example").arg(i));
        SocialSelection::shared()->setDomains(domains);
    }

    // The page goes before the sandbox resets the shared instances it observes.
    ~Session() { m_view.reset(); }

    void writeDays(const QDate &first, int count)
    {
        UsageStore store;
        for (int d = 0; d < count; ++d) {
            const QString day = DayKey::fromDate(first.addDays(d));
            QList<AppUsageEntry> entries;
            for (int i = 0; i < kEntries; ++i) {
                const QString key
                    = i % 2 ? QStringLiteral("web:site%1.example").arg(i) : QStringLiteral("org.example.App%1").arg(i);
                entries.append({key, key, 3.0 * ((i * 7 + d * 13) % 200), day});
            }
            store.save(entries, day);
        }
    }

    // A fresh page the size of the main window's, on the month view of a month without files.
    ChartsView *newView()
    {
        m_view = std::make_unique<ChartsView>(ScreenTimeTracker::shared(), AppBlocker::shared());
        m_view->resize(760, 900);
        m_view->setTimeframe(ChartsView::Timeframe::month);
        m_view->setAnchor(local(2026, 11, 15));
        return m_view.get();
    }

    ChartsView *view() { return m_view.get(); }

private:
    TestSandbox m_sandbox;
    std::unique_ptr<ChartsView> m_view;
};

double ms(Steady::duration total, benchmark::IterationCount iterations)
{
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(iterations);
}

void report(benchmark::State &state, Steady::duration ours, Steady::duration baseline, const char *name)
{
    state.counters[name] = ms(ours, state.iterations());
    state.counters["baseline_ms"] = ms(baseline, state.iterations());
    state.counters["ratio"]
        = baseline.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(baseline.count()) : 0.0;
}

Steady::duration readAllFiles(const UsageStore &store, const QDate &first, int count)
{
    const auto start = Steady::now();
    qsizetype bytes = 0;
    for (int d = 0; d < count; ++d) {
        QFile file(store.fileName(DayKey::fromDate(first.addDays(d))));
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll().size();
    }
    benchmark::DoNotOptimize(bytes);
    return Steady::now() - start;
}

void monthReload(benchmark::State &state, bool cold)
{
    Session session;
    session.writeDays(QDate(2026, 12, 1), 31);
    const UsageStore store;
    ChartsView *view = session.newView();
    view->setAnchor(local(2026, 12, 15));
    qint64 reads = 0;
    Steady::duration ours {};
    Steady::duration baseline {};
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            view = session.newView();
            state.ResumeTiming();
        }
        const qint64 before = view->fileReads();
        // The move to December reloads the page, reading every file of the month when it is new.
        const auto start = Steady::now();
        if (cold)
            view->setAnchor(local(2026, 12, 15));
        else
            view->reload();
        ours += Steady::now() - start;
        reads += view->fileReads() - before;
        baseline += readAllFiles(store, QDate(2026, 12, 1), 31);
    }
    if (view->stats().size() != 31 || view->breakdownEntries().size() != kEntries / 2)
        state.SkipWithError("the month did not load");
    state.counters["files_read_per_reload"] = static_cast<double>(reads) / static_cast<double>(state.iterations());
    report(state, ours, baseline, "ms_per_reload");
}

void monthReloadFirstRead(benchmark::State &state)
{
    monthReload(state, true);
}

void monthReloadLiveRefresh(benchmark::State &state)
{
    monthReload(state, false);
}

void monthChartRepaint(benchmark::State &state)
{
    Session session;
    session.writeDays(QDate(2026, 1, 1), 365);
    ChartsView *view = session.newView();
    view->show();
    QApplication::processEvents();
    // Browse the year month by month, then come back to December with a day chosen.
    for (int month = 1; month <= 12; ++month)
        view->setAnchor(local(2026, month, 10));
    view->setTimeSelection(9);
    QApplication::processEvents();
    AuraBarChart *chart = view->chart();
    QImage image(chart->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    chart->render(&image);
    const qint64 readsBefore = view->fileReads();

    Steady::duration ours {};
    Steady::duration baseline {};
    for (auto _ : state) {
        const auto start = Steady::now();
        chart->render(&image);
        const auto middle = Steady::now();
        QPainter painter(&image);
        painter.fillRect(QRectF(QPointF(), chart->size()), Qt::black);
        painter.end();
        baseline += Steady::now() - middle;
        ours += middle - start;
    }
    state.counters["file_reads_during_repaints"] = static_cast<double>(view->fileReads() - readsBefore);
    state.counters["files_read_browsing"] = static_cast<double>(readsBefore);
    report(state, ours, baseline, "ms_per_repaint");
}

} // namespace

BENCHMARK(monthReloadFirstRead)->Unit(benchmark::kMillisecond);
BENCHMARK(monthReloadLiveRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(monthChartRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

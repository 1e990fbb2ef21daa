// The balance history chart for a year: its day balances worked out from a full ledger of 1,000
// entries and a full repaint of the chart card in a 520 × 720 sheet, against a plain repaint of an
// empty sheet of that size in the same run. "ms_per_frame" is the absolute figure (the target is
// under 50 ms); "ratio" is ours over the baseline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <chrono>

#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Views/Dashboard/BalanceChart.h"
#include "TamsoMac/Views/Dashboard/BalanceChartSection.h"
#include "TamsoMac/Views/Dashboard/BalanceHistoryChart.h"

namespace {

using Steady = std::chrono::steady_clock;
using BalanceChart::BalancePeriod;

QList<MacTokenTransaction> yearOfLedger(const QDateTime &now)
{
    QRandomGenerator random(21);
    QList<MacTokenTransaction> ledger;
    for (int i = 0; i < 1000; ++i) {
        MacTokenTransaction t;
        t.id = QUuid::createUuid();
        t.date = now.addSecs(-static_cast<qint64>(random.bounded(400 * 86400)));
        t.amount = random.bounded(2) ? random.bounded(1, 1441) : -random.bounded(1, 600);
        t.description = QStringLiteral("Daily claim");
        t.category = QStringLiteral("tamso");
        ledger.append(t);
    }
    return ledger;
}

void yearChartVsEmptySheet(benchmark::State &state)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QList<MacTokenTransaction> ledger = yearOfLedger(now);

    QWidget sheet;
    sheet.resize(520, 720);
    auto *section = new BalanceChartSection(&sheet);
    section->setGeometry(24, 200, 472, section->sizeHint().height());
    QWidget empty;
    empty.resize(520, 720);
    QImage image(520, 720, QImage::Format_ARGB32_Premultiplied);

    Steady::duration oursTime {};
    Steady::duration baselineTime {};
    for (auto _ : state) {
        const auto start = Steady::now();
        section->chart()->setData(BalancePeriod::year,
                                  BalanceChart::chartData(BalancePeriod::year, ledger, 50000, now));
        image.fill(Qt::black);
        sheet.render(&image);
        const auto middle = Steady::now();
        image.fill(Qt::black);
        empty.render(&image);
        baselineTime += Steady::now() - middle;
        oursTime += middle - start;
        benchmark::DoNotOptimize(image.constBits());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = std::chrono::duration<double, std::milli>(oursTime).count() / iterations;
    state.counters["ratio"] = baselineTime.count() > 0
        ? static_cast<double>(oursTime.count()) / static_cast<double>(baselineTime.count())
        : 0.0;
}

} // namespace

BENCHMARK(yearChartVsEmptySheet)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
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

// Our own amount and screen-text formatting against Qt's plain number and arg() in the same run.
// The "ratio" counter is ours over the baseline (1.0 = as fast); it is what to compare between runs,
// since absolute times on a shared machine drift.
#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include <array>
#include <chrono>

#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/TextFormat.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<qint64, 8> kAmounts = { 0, 7, 950, 1200, 48000, 1250000, -3400, 9223372036854775807 };

// Runs ours and the baseline back to back in every iteration, so both see the same machine state.
template<typename Ours, typename Baseline> void compare(benchmark::State &state, Ours ours, Baseline baseline)
{
    Clock::duration oursTime {};
    Clock::duration baselineTime {};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (qint64 amount : kAmounts)
            benchmark::DoNotOptimize(ours(amount));
        const auto middle = Clock::now();
        for (qint64 amount : kAmounts)
            benchmark::DoNotOptimize(baseline(amount));
        baselineTime += Clock::now() - middle;
        oursTime += middle - start;
    }
    state.counters["ratio"] = baselineTime.count() > 0
        ? static_cast<double>(oursTime.count()) / static_cast<double>(baselineTime.count())
        : 0.0;
}

void thinSpacedVsNumber(benchmark::State &state)
{
    compare(
        state, [](qint64 amount) { return thinSpaced(amount); }, [](qint64 amount) { return QString::number(amount); });
}

void fillFormatVsArg(benchmark::State &state)
{
    const QString name = QStringLiteral("YouTube");
    const QString ours = QStringLiteral("%@ cost you %lld tokens today, %d:%02d left");
    const QString baseline = QStringLiteral("%1 cost you %2 tokens today, %3:%4 left");
    compare(
        state,
        [&](qint64 amount) {
            return fillFormat(ours, { name, amount, 4, 7 });
        },
        [&](qint64 amount) { return baseline.arg(name).arg(amount).arg(4).arg(7, 2, 10, QLatin1Char('0')); });
}

} // namespace

BENCHMARK(thinSpacedVsNumber);
BENCHMARK(fillFormatVsArg);
BENCHMARK_MAIN();

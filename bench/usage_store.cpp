// Saving and loading a day of usage with 1,000 entries. Saving is compared with a plain atomic write
// (temporary file, sync, rename) of the same bytes in the same iteration: "ratio" is ours over that
// baseline, the figure to compare between runs (target: at most 2). Loading reports its time per
// load, and its ratio over reading the same file's bytes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <chrono>

#include "TamsoMac/Core/UsageStore.h"

namespace {

using Clock = std::chrono::steady_clock;

const QString kDay = QStringLiteral("2026-12-14");

QList<AppUsageEntry> dayOfEntries()
{
    QList<AppUsageEntry> entries;
    for (int i = 0; i < 1000; ++i) {
        if (i % 2 == 0)
            entries.append({QStringLiteral("org.example.App%1").arg(i), QStringLiteral("Application %1").arg(i),
                            12.5 * i + 0.25, kDay});
        else
            entries.append({QStringLiteral("web:site%1.example.com").arg(i), QStringLiteral("site%1.example.com").arg(i),
                            3.0 * i, kDay});
    }
    return entries;
}

// A store in a private data folder for the benchmark's lifetime.
struct Fixture
{
    Fixture()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()));
        store.emplace();
    }
    QTemporaryDir folder;
    std::optional<UsageStore> store;
    const QList<AppUsageEntry> entries = dayOfEntries();
};

double microseconds(Clock::duration total, benchmark::IterationCount iterations)
{
    return std::chrono::duration<double, std::micro>(total).count() / static_cast<double>(iterations);
}

void saveDayVsPlainWrite(benchmark::State &state)
{
    Fixture fixture;
    const QByteArray bytes = UsageStore::encode(fixture.entries);
    const QString plainPath = fixture.folder.path() + QStringLiteral("/plain.json");
    Clock::duration oursTime {};
    Clock::duration baselineTime {};
    for (auto _ : state) {
        const auto start = Clock::now();
        fixture.store->save(fixture.entries, kDay);
        const auto middle = Clock::now();
        QSaveFile file(plainPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("plain write failed");
        baselineTime += Clock::now() - middle;
        oursTime += middle - start;
    }
    state.counters["us_per_save"] = microseconds(oursTime, state.iterations());
    state.counters["us_per_plain_write"] = microseconds(baselineTime, state.iterations());
    state.counters["ratio"] = static_cast<double>(oursTime.count()) / static_cast<double>(baselineTime.count());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void loadDayVsPlainRead(benchmark::State &state)
{
    Fixture fixture;
    fixture.store->save(fixture.entries, kDay);
    const QString path = fixture.store->fileName(kDay);
    Clock::duration oursTime {};
    Clock::duration baselineTime {};
    for (auto _ : state) {
        const auto start = Clock::now();
        const QList<AppUsageEntry> loaded = fixture.store->load(kDay);
        const auto middle = Clock::now();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("plain read failed");
        benchmark::DoNotOptimize(file.readAll());
        baselineTime += Clock::now() - middle;
        oursTime += middle - start;
        if (loaded.size() != 1000)
            state.SkipWithError("load lost entries");
    }
    state.counters["us_per_load"] = microseconds(oursTime, state.iterations());
    state.counters["ratio_vs_read"] = static_cast<double>(oursTime.count()) / static_cast<double>(baselineTime.count());
}

} // namespace

BENCHMARK(saveDayVsPlainWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadDayVsPlainRead)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

// The usage tracker's heartbeat with 500 entries for the day, on the fake platform, against a plain
// hash-map update of one entry in the same run. The "ratio" counter is the heartbeat over the
// baseline; "us_per_heartbeat" is the absolute figure (the target is under 5 us).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "FakePlatform.h"
#include "ManualClock.h"
#include "ManualScheduler.h"
#include "platform/Log.h"
#include "platform/SharedInstances.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/UsageStore.h"

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kEntries = 500;

// A private home, the manual clock and scheduler, the fake platform, and a day file of 500 entries.
class Session
{
public:
    Session()
    {
        const QString root = m_temp.path();
        qputenv("HOME", QFile::encodeName(root));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
        Clock::setCurrent(&m_clock);
        Scheduler::setCurrent(&m_scheduler);
        Log::setSinkForTesting([](Log::Channel, const QString &) { });

        const QString today = ScreenTimeTracker::dateString(0);
        QList<AppUsageEntry> entries;
        for (int i = 0; i < kEntries; ++i) {
            const QString key = i % 2 ? QStringLiteral("web:site%1.example").arg(i) : QStringLiteral("app.%1").arg(i);
            entries.append({key, key, 60.0 * i, today});
        }
        UsageStore().save(entries, today);
    }

    ~Session()
    {
        resetSharedInstancesForTesting();
        Log::setSinkForTesting({});
        Scheduler::setCurrent(nullptr);
        Clock::setCurrent(nullptr);
    }

    // One second on (so every heartbeat credits), the wall clock wound back each hour so that the
    // day never changes however long the run; the monotonic clock keeps going.
    void tick()
    {
        m_clock.advance(1s);
        if (++m_ticks % 3600 == 0)
            m_clock.setNow(m_clock.now().addSecs(-3600));
    }

    FakePlatform platform;

private:
    QTemporaryDir m_temp;
    ManualClock m_clock;
    ManualScheduler m_scheduler {m_clock};
    int m_ticks = 0;
};

void run(benchmark::State &state, Session &session)
{
    ScreenTimeTracker *tracker = ScreenTimeTracker::shared();
    QHash<QString, double> baseline;
    for (auto it = tracker->todayEntries().cbegin(); it != tracker->todayEntries().cend(); ++it)
        baseline.insert(it.key(), it->totalSeconds);
    const QString key = tracker->activeSession()->bundleId;

    Steady::duration oursTime {};
    Steady::duration baselineTime {};
    for (auto _ : state) {
        session.tick();
        const auto start = Steady::now();
        tracker->heartbeat();
        const auto middle = Steady::now();
        baseline[key] += 1.0;
        benchmark::DoNotOptimize(baseline);
        baselineTime += Steady::now() - middle;
        oursTime += middle - start;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["us_per_heartbeat"] = std::chrono::duration<double, std::micro>(oursTime).count() / iterations;
    state.counters["ratio"] = baselineTime.count() > 0
        ? static_cast<double>(oursTime.count()) / static_cast<double>(baselineTime.count())
        : 0.0;
}

void heartbeatTrackedApp(benchmark::State &state)
{
    Session session;
    ScreenTimeTracker::shared();
    FakeWorkspace &workspace = session.platform.workspace;
    workspace.activate(workspace.makeApplication(QStringLiteral("ru.keepcoder.Telegram"), QStringLiteral("Telegram")));
    run(state, session);
}

// A browser in front: every heartbeat also reads the site (here from the title, the Linux path, since
// the browser refuses scripts) and books the site's seconds.
void heartbeatBrowserSite(benchmark::State &state)
{
    Session session;
    ScreenTimeTracker::shared();
    session.platform.accessibility.setFocusedWindowTitle(QStringLiteral("Funny cats - YouTube - Google Chrome"));
    FakeWorkspace &workspace = session.platform.workspace;
    workspace.activate(workspace.makeApplication(QStringLiteral("com.google.Chrome"), QStringLiteral("Chrome")));
    ScreenTimeTracker::shared()->pollBrowserTab();
    run(state, session);
}

} // namespace

BENCHMARK(heartbeatTrackedApp);
BENCHMARK(heartbeatBrowserSite);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

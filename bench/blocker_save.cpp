// One AppBlocker::saveState() with a full token ledger (1,000 entries) in the defaults, including the
// event-loop turn in which the defaults reach the disk, against one plain atomic write (temporary file,
// rename) of the same defaults file's bytes in the same iteration. "ratio" is ours over that baseline,
// the figure to compare between runs; "us_per_save" is the absolute time on this machine.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <chrono>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TestSandbox.h"
#include "platform/UserDefaults.h"

namespace {

using Steady = std::chrono::steady_clock;

// A private process state with a ledger filled to its cap and a balance, everything on disk.
class Session
{
public:
    Session()
    {
        TokenLedger *ledger = TokenLedger::shared();
        for (qsizetype i = 0; i < TokenLedger::maxEntries; ++i)
            ledger->record(100 + i, QStringLiteral("Unlocked: Telegram"), QStringLiteral("purchase"),
                           MacTokenTransaction::TxType::spent);
        AppBlocker::shared()->setTokenBalance(12'345);
        turn();
    }

    // What a turn of the event loop runs.
    void turn() { m_sandbox.scheduler().runPending(); }
    QString folder() const { return m_sandbox.path(); }

private:
    TestSandbox m_sandbox;
};

void saveStateVsPlainWrite(benchmark::State &state)
{
    Session session;
    AppBlocker *blocker = AppBlocker::shared();
    QFile defaults(UserDefaults::standardFilePath());
    if (!defaults.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no defaults file");
        return;
    }
    const QByteArray bytes = defaults.readAll();
    const QString plainPath = session.folder() + QStringLiteral("/plain.json");

    Steady::duration oursTime {};
    Steady::duration baselineTime {};
    for (auto _ : state) {
        const auto start = Steady::now();
        blocker->saveState();
        session.turn();
        const auto middle = Steady::now();
        QSaveFile file(plainPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("plain write failed");
        baselineTime += Steady::now() - middle;
        oursTime += middle - start;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["us_per_save"] = std::chrono::duration<double, std::micro>(oursTime).count() / iterations;
    state.counters["us_per_plain_write"] = std::chrono::duration<double, std::micro>(baselineTime).count() / iterations;
    state.counters["ratio"] = static_cast<double>(oursTime.count()) / static_cast<double>(baselineTime.count());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

} // namespace

BENCHMARK(saveStateVsPlainWrite)->Unit(benchmark::kMicrosecond);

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

// One read of the shown address from a real browser over the accessibility bus, on a page of 8,000
// table rows, against one plain call and answer on the same bus in the same run. "ms_per_read" is the
// absolute figure (the target is a few milliseconds whatever the page's size); "ratio" is the read
// over the round trip. The Firefox case with the big page in a hidden tab shows that the read does
// not walk the tabs behind the one in front.
//
// Needs Chromium and Firefox ESR (scripts/test.sh installs them); a browser that is missing skips its
// case. Without a display it starts a private Xvfb.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>

#include <unistd.h>

#include "A11yTestSession.h"
#include "LocalPageServer.h"
#include "PollUntil.h"
#include "TestBrowser.h"
#include "platform/linux/AtspiAddressReader.h"

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRows = 8000;

QString bigTable()
{
    QString rows;
    rows.reserve(kRows * 80);
    for (int i = 0; i < kRows; ++i)
        rows += QStringLiteral("<tr><td>Row %1</td><td><a href=\"#r%1\">link %1</a></td><td>%2</td></tr>")
                    .arg(i)
                    .arg(i * 7);
    return QStringLiteral("<table>") + rows + QStringLiteral("</table>");
}

// A display for the browsers: the one given, or a private Xvfb for the run.
class Display
{
public:
    Display()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        QTemporaryFile number;
        if (!number.open())
            return;
        m_xvfb.setStandardOutputFile(QProcess::nullDevice());
        m_xvfb.setStandardErrorFile(QProcess::nullDevice());
        // Xvfb writes the display number it took to the file descriptor given; ours is the file's.
        m_xvfb.setChildProcessModifier([fd = number.handle()] { ::dup2(fd, 3); });
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QDeadlineTimer deadline(5000);
        while (number.size() == 0 && !deadline.hasExpired())
            QThread::msleep(20);
        number.seek(0);
        const QByteArray display = number.readLine().trimmed();
        if (!display.isEmpty()) {
            qputenv("DISPLAY", ":" + display);
            m_own = true;
        }
    }

    ~Display()
    {
        if (m_own)
            qunsetenv("DISPLAY");
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(3000);
        }
    }

private:
    QProcess m_xvfb;
    bool m_own = false;
};

// A browser on the big page (and, with hiddenBigTab, the big page in a tab behind a small one), with
// accessibility on and one read done, so what a read keeps is in place.
class Scene
{
public:
    Scene(TestBrowser::Kind kind, bool hiddenBigTab)
    {
        if (!TestBrowser::isInstalled(kind) || !m_session.isValid()) {
            m_skip = TestBrowser::name(kind).toStdString() + " or the accessibility bus is missing";
            return;
        }
        m_server.setPage(QStringLiteral("/big.html"), QStringLiteral("Big table"), bigTable());
        m_server.setPage(QStringLiteral("/small.html"), QStringLiteral("Small page"), QStringLiteral("<p>Small</p>"));
        m_session.setAccessibility(true);
        m_browser = std::make_unique<TestBrowser>(kind, m_session.environment());
        m_reader = std::make_unique<AtspiAddressReader>(m_session.bus());
        m_browser->start(m_server.url(QStringLiteral("/big.html")));
        m_expected = m_server.url(QStringLiteral("/big.html")).toString();
        if (hiddenBigTab && waitForAddress(30s)) {
            m_browser->openInNewTab(m_server.url(QStringLiteral("/small.html")));
            m_expected = m_server.url(QStringLiteral("/small.html")).toString();
        }
        if (!waitForAddress(30s))
            m_skip = "the browser did not show the page";
        // The big page's tree is built once the browser has laid it out; a moment more for that.
        pollUntil([] { return false; }, 2s);
    }

    ~Scene()
    {
        if (m_bus)
            QDBusConnection::disconnectFromBus(m_busName);
    }

    const std::string &skip() const { return m_skip; }

    bool read()
    {
        const AtspiAddressReader::Reading reading = m_reader->read(m_browser->processId());
        return reading.outcome == AtspiAddressReader::Reading::Outcome::Address && reading.address == m_expected;
    }

    // One call and its answer on the same bus, the least any read costs.
    bool roundTrip()
    {
        if (!m_bus) {
            const QDBusMessage address = m_session.bus().call(
                QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
            if (address.arguments().isEmpty())
                return false;
            m_bus = QDBusConnection::connectToBus(address.arguments().constFirst().toString(), m_busName);
        }
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("ChildCount");
        return m_bus->call(get).type() == QDBusMessage::ReplyMessage;
    }

private:
    bool waitForAddress(std::chrono::milliseconds timeout)
    {
        return pollUntil([this] { return read(); }, timeout);
    }

    A11yTestSession m_session;
    LocalPageServer m_server;
    std::unique_ptr<TestBrowser> m_browser;
    std::unique_ptr<AtspiAddressReader> m_reader;
    QString m_expected;
    std::string m_skip;
    const QString m_busName = QStringLiteral("bench-round-trip-") + QUuid::createUuid().toString();
    std::optional<QDBusConnection> m_bus;
};

void measure(benchmark::State &state, TestBrowser::Kind kind, bool hiddenBigTab)
{
    Display display;
    Scene scene(kind, hiddenBigTab);
    if (!scene.skip().empty()) {
        state.SkipWithError(scene.skip().c_str());
        return;
    }
    // The baseline first, then the reads; both as plain means.
    constexpr int kBaseline = 200;
    const auto baselineStart = Steady::now();
    for (int i = 0; i < kBaseline; ++i) {
        if (!scene.roundTrip()) {
            state.SkipWithError("the bus did not answer");
            return;
        }
    }
    const double roundTripMs
        = std::chrono::duration<double, std::milli>(Steady::now() - baselineStart).count() / kBaseline;

    std::int64_t reads = 0;
    std::chrono::duration<double, std::milli> spent {};
    for (auto _ : state) {
        const auto start = Steady::now();
        const bool read = scene.read();
        spent += Steady::now() - start;
        if (!read) {
            state.SkipWithError("a read did not give the page's address");
            return;
        }
        ++reads;
    }
    const double msPerRead = spent.count() / double(reads);
    state.counters["ms_per_read"] = msPerRead;
    state.counters["ms_per_round_trip"] = roundTripMs;
    state.counters["ratio"] = msPerRead / roundTripMs;
}

void BM_ReadChromium(benchmark::State &state)
{
    measure(state, TestBrowser::Kind::Chromium, false);
}

void BM_ReadFirefox(benchmark::State &state)
{
    measure(state, TestBrowser::Kind::Firefox, false);
}

void BM_ReadFirefoxWithTheBigPageBehind(benchmark::State &state)
{
    measure(state, TestBrowser::Kind::Firefox, true);
}

} // namespace

BENCHMARK(BM_ReadChromium)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ReadFirefox)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ReadFirefoxWithTheBigPageBehind)->Unit(benchmark::kMillisecond)->Iterations(300);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The address reader against real browsers on the test display, each with a session bus and an
// accessibility bus of its own, showing pages served on 127.0.0.1. These wait for real browsers,
// bounded to some seconds each.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>

#include "A11yTestSession.h"
#include "LocalPageServer.h"
#include "PollUntil.h"
#include "QtPrinters.h"
#include "TestBrowser.h"
#include "platform/linux/AccessibilitySwitch.h"
#include "platform/linux/AtspiAddressReader.h"

using namespace std::chrono_literals;
using Outcome = AtspiAddressReader::Reading::Outcome;

namespace {

const char *outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Address:
        return "address";
    case Outcome::NothingShown:
        return "nothing shown";
    case Outcome::NotPublished:
        return "not published";
    case Outcome::NoAnswer:
        return "no answer";
    }
    return "?";
}

std::string describe(const AtspiAddressReader::Reading &reading)
{
    return std::string(outcomeName(reading.outcome)) + " " + reading.address.toStdString();
}

QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The browser's visible top-level window on the test display, once it has one.
QString windowOf(const TestBrowser &browser, std::chrono::milliseconds timeout)
{
    QString window;
    pollUntil(
        [&] {
            window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(browser.processId())})
                         .section(u'\n', -1);
            return !window.isEmpty();
        },
        timeout);
    return window;
}

// Waits until the window's title begins with the page's: the browser shows that page.
bool titleStartsWith(const QString &window, const QString &title, std::chrono::milliseconds timeout)
{
    return pollUntil([&] { return xdotool({QStringLiteral("getwindowname"), window}).startsWith(title); }, timeout);
}

class AtspiBrowser : public ::testing::TestWithParam<TestBrowser::Kind>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "the x11 tests need the display that scripts/test.sh starts";
        if (!TestBrowser::isInstalled(GetParam()))
            GTEST_SKIP() << TestBrowser::name(GetParam()).toStdString() << " is not installed";
        m_session = std::make_unique<A11yTestSession>();
        ASSERT_TRUE(m_session->isValid()) << m_session->error().toStdString();
        ASSERT_TRUE(m_server.isListening());
        m_server.setPage(QStringLiteral("/first.html"), QStringLiteral("First page"), QStringLiteral("<h1>First</h1>"));
        m_server.setPage(QStringLiteral("/second.html"), QStringLiteral("Second page"), QStringLiteral("<p>Two</p>"));
        m_server.setPage(QStringLiteral("/typed.html"), QStringLiteral("Typed page"), QStringLiteral("<p>Typed</p>"));
        m_reader = std::make_unique<AtspiAddressReader>(m_session->bus());
    }

    void TearDown() override
    {
        m_browser.reset();
        m_reader.reset();
        m_session.reset();
    }

    TestBrowser &startBrowser(const QString &path)
    {
        m_browser = std::make_unique<TestBrowser>(GetParam(), m_session->environment());
        EXPECT_TRUE(m_browser->start(m_server.url(path)));
        return *m_browser;
    }

    // Reads until the browser shows the page, or the time is up; the last reading either way.
    AtspiAddressReader::Reading readUntil(const QString &path, std::chrono::milliseconds timeout)
    {
        const QString expected = m_server.url(path).toString();
        AtspiAddressReader::Reading reading;
        pollUntil(
            [&] {
                reading = m_reader->read(m_browser->processId());
                return reading.outcome == Outcome::Address && reading.address == expected;
            },
            timeout);
        return reading;
    }

    QString url(const QString &path) const { return m_server.url(path).toString(); }

    std::unique_ptr<A11yTestSession> m_session;
    LocalPageServer m_server;
    std::unique_ptr<AtspiAddressReader> m_reader;
    std::unique_ptr<TestBrowser> m_browser;
};

std::string kindName(const ::testing::TestParamInfo<TestBrowser::Kind> &info)
{
    return TestBrowser::name(info.param).toStdString();
}

} // namespace

TEST_P(AtspiBrowser, ReadsTheCommittedAddressOfTheTabInFront)
{
    ASSERT_TRUE(m_session->setAccessibility(true));
    TestBrowser &browser = startBrowser(QStringLiteral("/first.html"));

    AtspiAddressReader::Reading reading = readUntil(QStringLiteral("/first.html"), 45s);
    ASSERT_EQ(reading.address, url(QStringLiteral("/first.html"))) << describe(reading);

    ASSERT_TRUE(browser.openInNewTab(m_server.url(QStringLiteral("/second.html"))));
    reading = readUntil(QStringLiteral("/second.html"), 10s);
    ASSERT_EQ(reading.address, url(QStringLiteral("/second.html"))) << describe(reading);

    // Typing into the address bar changes nothing until the user goes there.
    const QString window = windowOf(browser, 45s);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(titleStartsWith(window, QStringLiteral("Second page"), 10s)) << "the page did not load";
    const QUrl typed = m_server.url(QStringLiteral("/typed.html"));
    // On a busy machine the browser can take the keys before it has moved the focus to its address bar,
    // and the typing then lands in the page: a round whose Return goes nowhere is typed again. Every
    // round checks the same rule.
    for (int round = 0; round < 3; ++round) {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+l")});
        pollUntil([] { return false; }, 300ms * (round + 1));
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), typed.toString()});
        for (int i = 0; i < 5; ++i) {
            reading = m_reader->read(browser.processId());
            // A browser busy taking the keys may miss a read's short time-out; what it must never do is
            // answer with the address still being typed.
            if (reading.outcome != Outcome::NoAnswer) {
                EXPECT_EQ(reading.address, url(QStringLiteral("/second.html"))) << describe(reading);
            }
            QThread::msleep(100);
        }
        // The typing went into the address bar: going there is what changes the address.
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
        reading = readUntil(QStringLiteral("/typed.html"), 10s);
        if (reading.address == url(QStringLiteral("/typed.html")))
            break;
    }
    EXPECT_EQ(reading.address, url(QStringLiteral("/typed.html"))) << describe(reading);

    // A browser that stops answering costs one short wait, not a hang; it is read again once it is back.
    ASSERT_EQ(::kill(pid_t(browser.processId()), SIGSTOP), 0);
    QElapsedTimer waited;
    waited.start();
    reading = m_reader->read(browser.processId());
    const qint64 elapsed = waited.elapsed();
    ::kill(pid_t(browser.processId()), SIGCONT);
    EXPECT_EQ(reading.outcome, Outcome::NoAnswer) << describe(reading);
    EXPECT_LT(elapsed, 2 * AtspiAddressReader::kReadTimeout.count());
    reading = readUntil(QStringLiteral("/typed.html"), 10s);
    EXPECT_EQ(reading.address, url(QStringLiteral("/typed.html"))) << describe(reading);
}

TEST_P(AtspiBrowser, PublishesOnlyOnceAccessibilityIsOn)
{
    TestBrowser &browser = startBrowser(QStringLiteral("/first.html"));
    const QString window = windowOf(browser, 45s);
    ASSERT_FALSE(window.isEmpty());
    // A window alone does not mean the browser is through its start-up, where Chromium looks at the
    // switch: on a busy machine it could still see the switch turned on below. The page it shows in
    // its title does.
    ASSERT_TRUE(titleStartsWith(window, QStringLiteral("First page"), 15s)) << "the page did not load";
    // Time enough for a browser that publishes to show up on the bus.
    pollUntil([] { return false; }, 1500ms);
    AtspiAddressReader::Reading reading = m_reader->read(browser.processId());
    // A Chromium still starting up may hold its bus name without answering yet; either way no address
    // comes out, which is what sends the tracker to the title.
    EXPECT_TRUE(reading.outcome == Outcome::NotPublished || reading.outcome == Outcome::NoAnswer) << describe(reading);
    EXPECT_TRUE(reading.address.isEmpty()) << describe(reading);
    EXPECT_FALSE(m_reader->isPublished(browser.processId()));
    EXPECT_EQ(AccessibilitySwitch::isOn(m_session->bus()), false);

    ASSERT_TRUE(AccessibilitySwitch::turnOn(m_session->bus()));
    EXPECT_EQ(AccessibilitySwitch::isOn(m_session->bus()), true);
    if (GetParam() == TestBrowser::Kind::Chromium) {
        // Chromium looks at the switch only when it starts.
        pollUntil([] { return false; }, 1500ms);
        EXPECT_FALSE(m_reader->isPublished(browser.processId()));
        browser.stop();
        ASSERT_TRUE(browser.start(m_server.url(QStringLiteral("/first.html"))));
    }
    reading = readUntil(QStringLiteral("/first.html"), 45s);
    EXPECT_EQ(reading.address, url(QStringLiteral("/first.html"))) << describe(reading);
    EXPECT_TRUE(m_reader->isPublished(browser.processId()));
}

INSTANTIATE_TEST_SUITE_P(Browsers, AtspiBrowser,
                         ::testing::Values(TestBrowser::Kind::Chromium, TestBrowser::Kind::Firefox), kindName);

TEST(AtspiAddressReader, WithoutAnAccessibilityBusNothingIsPublished)
{
    // A session bus without the desktop's accessibility service, and a process that is not on any bus.
    AtspiAddressReader unconnected(QDBusConnection(QStringLiteral("no such connection")));
    EXPECT_EQ(unconnected.read(1234).outcome, Outcome::NotPublished);
    EXPECT_FALSE(unconnected.isPublished(1234));
    EXPECT_EQ(AccessibilitySwitch::isOn(QDBusConnection(QStringLiteral("no such connection"))), std::nullopt);

    A11yTestSession session;
    ASSERT_TRUE(session.isValid()) << session.error().toStdString();
    AtspiAddressReader reader(session.bus());
    // A loaded bus may miss the reader's short time-out once ("not reachable"); asked again, it says.
    Outcome outcome = Outcome::Address;
    EXPECT_TRUE(pollUntil(
        [&] { return (outcome = reader.read(QCoreApplication::applicationPid()).outcome) == Outcome::NotPublished; },
        15s))
        << "last outcome " << int(outcome);
}

#include "TestBrowser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace {

QString executableOf(TestBrowser::Kind kind)
{
    return QStandardPaths::findExecutable(kind == TestBrowser::Kind::Chromium ? QStringLiteral("chromium")
                                                                              : QStringLiteral("firefox-esr"));
}

// Quiet first start, nothing fetched from the network, no crash or session pages on a restart.
const char *const kFirefoxPreferences = R"(
user_pref("app.normandy.enabled", false);
user_pref("app.update.auto", false);
user_pref("app.update.disabledForTesting", true);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.discovery.enabled", false);
user_pref("browser.newtabpage.activity-stream.feeds.section.topstories", false);
user_pref("browser.newtabpage.activity-stream.feeds.topsites", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.search.update", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.startup.page", 0);
user_pref("browser.tabs.warnOnClose", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("extensions.getAddons.cache.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.dns.disablePrefetch", true);
user_pref("network.http.speculative-parallel-limit", 0);
user_pref("network.prefetch-next", false);
user_pref("network.proxy.type", 1);
user_pref("network.proxy.http", "127.0.0.1");
user_pref("network.proxy.http_port", 9);
user_pref("network.proxy.ssl", "127.0.0.1");
user_pref("network.proxy.ssl_port", 9);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
)";

// Every process below the given one, from the kernel's process table.
QList<qint64> descendantsOf(qint64 root)
{
    QHash<qint64, qint64> parentOf;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets, so read after the last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parentOf.insert(pid, fields.at(1).toLongLong());
    }
    QList<qint64> found {root};
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
            if (it.value() == found.at(i))
                found.append(it.key());
        }
    }
    found.removeFirst();
    return found;
}

bool isAlive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

} // namespace

TestBrowser::TestBrowser(Kind kind, QProcessEnvironment environment, QStringList extraArguments)
    : m_kind(kind)
    , m_environment(std::move(environment))
    , m_extraArguments(std::move(extraArguments))
{
    m_process.setProcessEnvironment(m_environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    if (m_kind == Kind::Firefox) {
        QFile preferences(m_profile.filePath(QStringLiteral("user.js")));
        if (preferences.open(QIODevice::WriteOnly))
            preferences.write(kFirefoxPreferences);
    }
}

TestBrowser::~TestBrowser()
{
    stop();
}

bool TestBrowser::isInstalled(Kind kind)
{
    return !executableOf(kind).isEmpty();
}

QString TestBrowser::name(Kind kind)
{
    return kind == Kind::Chromium ? QStringLiteral("Chromium") : QStringLiteral("Firefox");
}

QStringList TestBrowser::arguments(const QUrl &url, bool newTab) const
{
    QStringList arguments;
    if (m_kind == Kind::Chromium) {
        // Browsers run as root here, where Chromium's sandbox cannot start.
        arguments << QStringLiteral("--no-sandbox") << QStringLiteral("--user-data-dir=") + m_profile.path()
                  << QStringLiteral("--no-first-run") << QStringLiteral("--no-default-browser-check")
                  << QStringLiteral("--disable-gpu") << QStringLiteral("--disable-background-networking")
                  << QStringLiteral("--disable-component-update") << QStringLiteral("--disable-sync")
                  << QStringLiteral("--disable-default-apps") << QStringLiteral("--disable-session-crashed-bubble")
                  << QStringLiteral("--password-store=basic") << QStringLiteral("--ozone-platform=x11")
                  << QStringLiteral("--window-size=1024,700");
        if (!std::any_of(m_extraArguments.begin(), m_extraArguments.end(),
                         [](const QString &a) { return a.startsWith(QLatin1String("--host-resolver-rules")); }))
            arguments << QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1");
        arguments << m_extraArguments << url.toString(QUrl::FullyEncoded);
    } else {
        arguments << QStringLiteral("-profile") << m_profile.path() << m_extraArguments;
        if (newTab)
            arguments << QStringLiteral("-new-tab");
        arguments << url.toString(QUrl::FullyEncoded);
    }
    return arguments;
}

bool TestBrowser::start(const QUrl &url)
{
    if (isRunning())
        return false;
    m_process.start(executableOf(m_kind), arguments(url, false));
    return m_process.waitForStarted(5000);
}

bool TestBrowser::openInNewTab(const QUrl &url)
{
    QProcess second;
    second.setProcessEnvironment(m_environment);
    second.setStandardOutputFile(QProcess::nullDevice());
    second.setStandardErrorFile(QProcess::nullDevice());
    second.start(executableOf(m_kind), arguments(url, true));
    if (!second.waitForFinished(10000)) {
        second.kill();
        second.waitForFinished(1000);
        return false;
    }
    return second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
}

void TestBrowser::stop()
{
    if (!isRunning())
        return;
    // Its helper processes (renderers, network service) outlive it for a moment and keep writing to
    // the profile; they go too, before the profile is removed.
    const QList<qint64> helpers = descendantsOf(m_process.processId());
    m_process.terminate();
    if (!m_process.waitForFinished(8000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    QDeadlineTimer deadline(3000);
    while (std::any_of(helpers.begin(), helpers.end(), isAlive) && !deadline.hasExpired())
        QThread::msleep(50);
    for (qint64 pid : helpers) {
        if (isAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
}

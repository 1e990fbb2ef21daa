#include "TamsoMac/Core/BrowserURLReader.h"

#include "platform/Clock.h"
#include "platform/Keystrokes.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/Workspace.h"

namespace {

enum class Family { None, Safari, Chromium, Firefox };

Family familyOf(const QString &browserBundleId)
{
    if (BrowserURLReader::safariLike().contains(browserBundleId))
        return Family::Safari;
    if (BrowserURLReader::chromiumLike().contains(browserBundleId))
        return Family::Chromium;
    if (BrowserURLReader::firefoxLike().contains(browserBundleId))
        return Family::Firefox;
    return Family::None;
}

// The ids come from the fixed browser tables, never from outside, so they are safe inside the quotes.
// Firefox has no scripting language: its request carries only its purpose.
QString scriptFor(Family family, const QString &browserBundleId, bool close)
{
    if (family == Family::Firefox)
        return {};
    const QString tab = family == Family::Safari ? QStringLiteral("current tab") : QStringLiteral("active tab");
    const QString verb = close ? QStringLiteral("close ") : QStringLiteral("return URL of ");
    return QStringLiteral("tell application id \"%1\" to %2%3 of front window").arg(browserBundleId, verb, tab);
}

} // namespace

BrowserURLReader::BrowserURLReader() = default;

BrowserURLReader *BrowserURLReader::shared()
{
    return SharedInstances::get<BrowserURLReader>();
}

const QSet<QString> &BrowserURLReader::safariLike()
{
    static const QSet<QString> ids {QStringLiteral("com.apple.Safari")};
    return ids;
}

const QSet<QString> &BrowserURLReader::chromiumLike()
{
    static const QSet<QString> ids {
        QStringLiteral("com.google.Chrome"),
        QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("org.chromium.Chromium"),
        QStringLiteral("company.thebrowser.Browser"),
        QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("com.vivaldi.Vivaldi"),
        QStringLiteral("ru.yandex.desktop.yandex-browser"),
    };
    return ids;
}

const QSet<QString> &BrowserURLReader::firefoxLike()
{
    static const QSet<QString> ids {
        QStringLiteral("org.mozilla.firefox"),
        QStringLiteral("org.mozilla.firefoxdeveloperedition"),
    };
    return ids;
}

std::optional<QUrl> BrowserURLReader::activeTabURL(const QString &browserBundleId)
{
    const Family family = familyOf(browserBundleId);
    if (family == Family::None)
        return std::nullopt;
    const auto failed = m_lastFailureAt.constFind(browserBundleId);
    if (failed != m_lastFailureAt.constEnd() && Clock::current().monotonic() - *failed < failureBackoff)
        return std::nullopt;

    const auto result = runScript(scriptFor(family, browserBundleId, false), browserBundleId,
                                  BrowserScripting::Action::ReadActiveTabUrl);
    if (!result || !result->stringValue || result->stringValue->isEmpty())
        return std::nullopt;
    const QUrl url(*result->stringValue, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void BrowserURLReader::closeActiveTab(const QString &browserBundleId)
{
    const Family family = familyOf(browserBundleId);
    if (family == Family::Safari || family == Family::Chromium) {
        const auto result = runScript(scriptFor(family, browserBundleId, true), browserBundleId,
                                      BrowserScripting::Action::CloseActiveTab);
        if (result)
            return;
    }
    // A keystroke goes to whatever window is active, so it is typed only while the browser it is
    // meant for is the frontmost application; the platform checks the active window once more.
    const auto front = Platform::workspace().frontmostApplication();
    if (!front || front->bundleId != browserBundleId)
        return;
    Platform::keystrokes().sendCloseTab(front->processId);
}

std::optional<QString> BrowserURLReader::host(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    QString name = url.host().toLower();
    if (name.startsWith(QLatin1String("www.")))
        name.remove(0, 4);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString BrowserURLReader::canonicalDomain(const QString &host, const QSet<QString> &bases)
{
    const QString *best = nullptr;
    for (const QString &base : bases) {
        const bool matches = host == base
            || (host.size() > base.size() && host.endsWith(base) && host.at(host.size() - base.size() - 1) == u'.');
        if (matches && (!best || base.size() > best->size()))
            best = &base;
    }
    return best ? *best : host;
}

std::optional<BrowserScripting::Result> BrowserURLReader::runScript(const QString &source,
                                                                    const QString &browserBundleId,
                                                                    BrowserScripting::Action action)
{
    const BrowserScripting::Result result = Platform::browserScripting().run({browserBundleId, action, source});
    switch (result.status) {
    case BrowserScripting::Result::Status::NotCompiled:
        return std::nullopt;
    case BrowserScripting::Result::Status::Failed:
        m_lastFailureAt.insert(browserBundleId, Clock::current().monotonic());
        return std::nullopt;
    case BrowserScripting::Result::Status::Succeeded:
        m_lastFailureAt.remove(browserBundleId);
        return result;
    }
    return std::nullopt;
}

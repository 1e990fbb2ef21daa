#include "TamsoMac/Core/SocialSelection.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/LaunchAtLogin.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

namespace {

const QString kBundleIdsKey = QStringLiteral("socialSelection.bundleIds");
const QString kDomainsKey = QStringLiteral("socialSelection.domains");
const QString kCustomDomainsKey = QStringLiteral("socialSelection.customDomains");
const QString kOnboardingCompletedKey = QStringLiteral("onboardingCompleted");

QSet<QString> storedSet(const QString &key, const QSet<QString> &fallback, const QString &fallbackName)
{
    // A stored array is taken as it is, even empty: the user may have deselected everything.
    const auto stored = UserDefaults::standard()->stringArray(key, fallbackName);
    if (!stored)
        return fallback;
    return QSet<QString>(stored->cbegin(), stored->cend());
}

void storeSet(const QString &key, const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    UserDefaults::standard()->set(key, list);
}

// Characters as a reader counts them: an emoji or a letter with its accents is one.
qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool containsLetter(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    return std::any_of(
        codePoints.cbegin(), codePoints.cend(), [](uint codePoint) { return QChar::isLetter(char32_t(codePoint)); });
}

} // namespace

SocialSelection::SocialSelection()
    : m_bundleIds(storedSet(kBundleIdsKey, defaultBundleIds(), QStringLiteral("the default apps")))
    , m_domains(storedSet(kDomainsKey, BrowserTracker::socialDomains(), QStringLiteral("the default sites")))
    , m_customDomains(storedSet(kCustomDomainsKey, {}, QStringLiteral("no sites of the user's own")))
    , m_onboardingCompleted(UserDefaults::standard()->boolValue(kOnboardingCompletedKey, false))
{
}

SocialSelection *SocialSelection::shared()
{
    return SharedInstances::get<SocialSelection>();
}

const QSet<QString> &SocialSelection::defaultBundleIds()
{
    static const QSet<QString> ids = [] {
        QSet<QString> set = ScreenTimeTracker::socialAppBundleIds();
        // Slack is mostly work; it is known, but not tracked unless the user picks it.
        set.remove(QStringLiteral("com.tinyspeck.slackmacgap"));
        return set;
    }();
    return ids;
}

std::optional<QString> SocialSelection::normalizedDomain(const QString &text)
{
    QString domain = text.toLower().trimmed();
    if (domain.startsWith(QLatin1String("https://")))
        domain.remove(0, 8);
    if (domain.startsWith(QLatin1String("http://")))
        domain.remove(0, 7);
    if (const qsizetype slash = domain.indexOf(QLatin1Char('/')); slash >= 0)
        domain.truncate(slash);
    if (domain.startsWith(QLatin1String("www.")))
        domain.remove(0, 4);

    if (domain.contains(QLatin1Char(' ')) || characterCount(domain) < 4)
        return std::nullopt;
    const QStringList labels = domain.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (labels.size() < 2 || labels.contains(QString()) || characterCount(labels.last()) < 2)
        return std::nullopt;
    if (!containsLetter(domain))
        return std::nullopt;
    return domain;
}

void SocialSelection::setBundleIds(const QSet<QString> &bundleIds)
{
    m_bundleIds = bundleIds;
    storeSet(kBundleIdsKey, m_bundleIds);
    emit bundleIdsChanged();
}

void SocialSelection::setDomains(const QSet<QString> &domains)
{
    m_domains = domains;
    storeSet(kDomainsKey, m_domains);
    emit domainsChanged();
}

void SocialSelection::setCustomDomains(const QSet<QString> &customDomains)
{
    m_customDomains = customDomains;
    storeSet(kCustomDomainsKey, m_customDomains);
    emit customDomainsChanged();
}

void SocialSelection::setOnboardingCompleted(bool completed)
{
    m_onboardingCompleted = completed;
    UserDefaults::standard()->set(kOnboardingCompletedKey, completed);
    // Completing onboarding switches start at login on, once: it acts only while never configured.
    if (completed)
        LaunchAtLogin::enableByDefaultOnce();
    emit onboardingCompletedChanged();
}

void SocialSelection::toggleApp(const QString &bundleId)
{
    QSet<QString> ids = m_bundleIds;
    if (!ids.remove(bundleId))
        ids.insert(bundleId);
    setBundleIds(ids);
}

void SocialSelection::toggleDomain(const QString &domain)
{
    QSet<QString> sites = m_domains;
    if (!sites.remove(domain))
        sites.insert(domain);
    setDomains(sites);
}

std::optional<QString> SocialSelection::addCustomDomain(const QString &text)
{
    const auto domain = normalizedDomain(text);
    if (!domain)
        return std::nullopt;
    setCustomDomains(m_customDomains + QSet<QString> { *domain });
    setDomains(m_domains + QSet<QString> { *domain });
    // A site added during a session is blocked in that session at once.
    if (m_blocker && m_blockerLink.currentMode && m_blockerLink.blockDomain
        && m_blockerLink.currentMode() != FocusMode::awareness)
        m_blockerLink.blockDomain(*domain);
    return domain;
}

void SocialSelection::setBlockerLink(QObject *blocker, BlockerLink link)
{
    m_blocker = blocker;
    m_blockerLink = std::move(link);
}

#include <QSignalSpy>

#include "TestEnvironment.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"
#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Models/WebsiteCategory.h"

namespace {

const QStringList kKeys {QStringLiteral("socialSelection.bundleIds"), QStringLiteral("socialSelection.domains"),
                         QStringLiteral("socialSelection.customDomains"), QStringLiteral("onboardingCompleted")};

} // namespace

class SocialSelectionTest : public TamsoTest
{
protected:
    // A new process: the defaults file and the selection are read again.
    SocialSelection *restart()
    {
        resetSharedInstancesForTesting();
        return SocialSelection::shared();
    }
    UserDefaults *defaults() { return UserDefaults::standard(); }
};

TEST_F(SocialSelectionTest, NormalizedDomainKeepsTheBareSiteOrRefuses)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *expected; // nullptr: refused
    };
    const Case cases[] = {
        {"a bare site stays", "reddit.com", "reddit.com"},
        {"scheme, www, capitals and path go", "https://www.YouTube.com/watch?v=1", "youtube.com"},
        {"plain http goes", "http://Example.org/", "example.org"},
        {"upper-case scheme goes after lowering", "HTTPS://X.com", "x.com"},
        {"white space at the ends goes", " \t vk.com \n", "vk.com"},
        {"www goes once only", "www.www.site.com", "www.site.com"},
        {"a port stays", "http://example.com:8080/path", "example.com:8080"},
        {"a query without a slash stays", "site.com?q=1", "site.com?q=1"},
        {"a subdomain stays", "web.telegram.org", "web.telegram.org"},
        {"other scripts count as letters", "Мвд.РФ", "мвд.рф"},
        {"four characters are enough", "a.bc", "a.bc"},
        {"digits with a letter pass", "123.4x", "123.4x"},
        {"an inner space is refused", "you tube.com", nullptr},
        {"a one-letter last label is refused", "example.c", nullptr},
        {"three characters are refused", "a.b", nullptr},
        {"www then too short is refused", "www.ab", nullptr},
        {"a leading dot is refused", ".example.com", nullptr},
        {"a trailing dot is refused", "example.com.", nullptr},
        {"two dots in a row are refused", "example..com", nullptr},
        {"no dot is refused", "localhost", nullptr},
        {"digits and dots only are refused", "192.168.0.1", nullptr},
        {"an empty text is refused", "", nullptr},
        {"a scheme alone is refused", "https://", nullptr},
        {"an emoji label counts as one character", "ab.\xF0\x9F\x98\x80", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto domain = SocialSelection::normalizedDomain(QString::fromUtf8(c.text));
        if (c.expected)
            EXPECT_EQ(domain, QString::fromUtf8(c.expected));
        else
            EXPECT_FALSE(domain.has_value()) << domain->toStdString();
    }
}

TEST_F(SocialSelectionTest, BuiltInSitesAreAlreadyNormalized)
{
    QSet<QString> all = BrowserTracker::socialDomains();
    for (const WebsiteCategory category : allWebsiteCategories())
        all.unite(defaultDomains(category));
    for (const QString &site : all)
        EXPECT_EQ(SocialSelection::normalizedDomain(site), site);
}

TEST_F(SocialSelectionTest, FirstRunUsesTheDefaultsAndWritesNothing)
{
    SocialSelection *selection = SocialSelection::shared();
    EXPECT_EQ(selection->bundleIds().size(), 16);
    EXPECT_EQ(selection->bundleIds() + QSet<QString> {QStringLiteral("com.tinyspeck.slackmacgap")},
              ScreenTimeTracker::socialAppBundleIds());
    EXPECT_EQ(ScreenTimeTracker::socialAppBundleIds().size(), 17);
    EXPECT_EQ(selection->domains(), BrowserTracker::socialDomains());
    EXPECT_EQ(selection->domains().size(), 16);
    EXPECT_TRUE(selection->customDomains().isEmpty());
    EXPECT_FALSE(selection->onboardingCompleted());
    for (const QString &key : kKeys)
        EXPECT_FALSE(defaults()->contains(key)) << key.toStdString();
    EXPECT_FALSE(QFile::exists(UserDefaults::standardFilePath()));
}

TEST_F(SocialSelectionTest, ChangesSurviveARestart)
{
    SocialSelection *selection = SocialSelection::shared();
    QSignalSpy appsChanged(selection, &SocialSelection::bundleIdsChanged);
    selection->toggleApp(QStringLiteral("ru.keepcoder.Telegram"));
    EXPECT_EQ(appsChanged.size(), 1);
    EXPECT_EQ(defaults()->stringArray(kKeys[0])->size(), 15);
    EXPECT_FALSE(defaults()->contains(kKeys[1])) << "only the changed field is stored";

    selection = restart();
    EXPECT_EQ(selection->bundleIds().size(), 15);
    EXPECT_FALSE(selection->bundleIds().contains(QStringLiteral("ru.keepcoder.Telegram")));
    EXPECT_EQ(selection->domains(), BrowserTracker::socialDomains());

    selection->toggleApp(QStringLiteral("com.tinyspeck.slackmacgap"));
    EXPECT_TRUE(restart()->bundleIds().contains(QStringLiteral("com.tinyspeck.slackmacgap")));
}

TEST_F(SocialSelectionTest, AnEmptyStoredSelectionStaysEmpty)
{
    SocialSelection *selection = SocialSelection::shared();
    for (const QString &site : BrowserTracker::socialDomains())
        selection->toggleDomain(site);
    EXPECT_TRUE(selection->domains().isEmpty());
    EXPECT_EQ(defaults()->stringArray(kKeys[1]), QStringList {});
    EXPECT_TRUE(restart()->domains().isEmpty());
}

TEST_F(SocialSelectionTest, StoredValuesOfTheWrongKindCountAsAbsent)
{
    defaults()->set(kKeys[0], QVariantList {QStringLiteral("a"), 3});
    defaults()->set(kKeys[1], QStringLiteral("vk.com"));
    defaults()->set(kKeys[2], QVariantList {QStringLiteral("mine.org")});
    defaults()->set(kKeys[3], QVariantList {true});
    SocialSelection *selection = restart();
    EXPECT_EQ(selection->bundleIds(), SocialSelection::defaultBundleIds());
    EXPECT_EQ(selection->domains(), BrowserTracker::socialDomains());
    EXPECT_EQ(selection->customDomains(), QSet<QString> {QStringLiteral("mine.org")});
    EXPECT_FALSE(selection->onboardingCompleted());
}

TEST_F(SocialSelectionTest, AddingASiteTracksItAndBlocksItOnlyDuringASession)
{
    struct Case
    {
        const char *name;
        std::optional<FocusMode> mode; // none: no blocker yet
        bool blocked;
    };
    const Case cases[] = {
        {"awareness leaves the blocker alone", FocusMode::awareness, false},
        {"soft mode blocks at once", FocusMode::soft, true},
        {"hard mode blocks at once", FocusMode::hard, true},
        {"without a blocker only the selection changes", std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SocialSelection *selection = restart();
        QObject blocker;
        QStringList blockedSites;
        if (c.mode) {
            const FocusMode mode = *c.mode;
            selection->setBlockerLink(&blocker, {[mode] { return mode; },
                                                 [&blockedSites](const QString &site) { blockedSites << site; }});
        }
        EXPECT_EQ(selection->addCustomDomain(QStringLiteral("https://www.Mine.org/feed")), QStringLiteral("mine.org"));
        EXPECT_TRUE(selection->customDomains().contains(QStringLiteral("mine.org")));
        EXPECT_TRUE(selection->domains().contains(QStringLiteral("mine.org")));
        EXPECT_EQ(blockedSites, c.blocked ? QStringList {QStringLiteral("mine.org")} : QStringList {});
        SocialSelection *again = restart();
        EXPECT_TRUE(again->customDomains().contains(QStringLiteral("mine.org")));
        EXPECT_TRUE(again->domains().contains(QStringLiteral("mine.org")));
        defaults()->remove(kKeys[1]);
        defaults()->remove(kKeys[2]);
    }
}

TEST_F(SocialSelectionTest, RefusedSitesChangeNothingAndAGoneBlockerIsNotCalled)
{
    SocialSelection *selection = SocialSelection::shared();
    EXPECT_FALSE(selection->addCustomDomain(QStringLiteral("not a site")).has_value());
    for (const QString &key : kKeys)
        EXPECT_FALSE(defaults()->contains(key));

    int calls = 0;
    {
        QObject blocker;
        selection->setBlockerLink(&blocker, {[] { return FocusMode::hard; }, [&calls](const QString &) { ++calls; }});
    }
    EXPECT_EQ(selection->addCustomDomain(QStringLiteral("vk.com")), QStringLiteral("vk.com"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(defaults()->stringArray(kKeys[2]), QStringList {QStringLiteral("vk.com")});
    EXPECT_TRUE(defaults()->contains(kKeys[1])) << "stored even though the site was already tracked";
}

TEST_F(SocialSelectionTest, OnboardingFlagIsStored)
{
    SocialSelection *selection = SocialSelection::shared();
    QSignalSpy changed(selection, &SocialSelection::onboardingCompletedChanged);
    selection->setOnboardingCompleted(true);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(defaults()->boolValue(kKeys[3]));
    EXPECT_FALSE(defaults()->contains(kKeys[0]));
    EXPECT_TRUE(restart()->onboardingCompleted());
}

#include "AppIds.h"
#include "TestEnvironment.h"

#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/BrowserURLReader.h"
#include "TamsoMac/Core/TabEventWatcher.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Action = BrowserScripting::Action;

namespace {
} // namespace

class BrowserSiteDetectionTest : public TamsoTest
{
};

TEST_F(BrowserSiteDetectionTest, SiteFromWindowTitle)
{
    const QSet<QString> custom {QStringLiteral("lobste.rs")};
    struct Case
    {
        const char *name;
        QString title;
        QString browser;
        std::optional<QString> site;
    };
    const Case cases[] = {
        {"a Gmail window in Chrome (em dash)", u"Inbox (3) - you@example.com - Gmail \u2014 Google Chrome"_s, kChrome,
         u"mail.google.com"_s},
        {"a Gmail window in Chrome (hyphen)", u"Inbox - Gmail - Google Chrome"_s, kChrome, u"mail.google.com"_s},
        {"an X page title", u"Home / X"_s, kSafari, u"x.com"_s},
        {"keywords match in any letter case", u"youtube music - Chromium"_s, kChrome, u"youtube.com"_s},
        {"the first keyword in table order wins", u"Reddit links on YouTube"_s, kChrome, u"youtube.com"_s},
        {"a Russian keyword",
         u"\u041e\u0434\u043d\u043e\u043a\u043b\u0430\u0441\u0441\u043d\u0438\u043a\u0438"
         u" \u2014 Mozilla Firefox"_s,
         kFirefox, u"ok.ru"_s},
        {"New Tab behind a suffix is no page", u"New Tab - Google Chrome"_s, kChrome, std::nullopt},
        {"Start Page is no page", u"Start Page"_s, kSafari, std::nullopt},
        {"a blank title is no page", u" \t "_s, kChrome, std::nullopt},
        {"a title that is only a suffix is no page", u" - Safari"_s, kSafari, std::nullopt},
        {"only one suffix is removed", u"Notes - Safari - Safari"_s, kSafari, u"other"_s},
        {"a page with no keyword is other", u"Some blog post - Brave"_s, kChrome, u"other"_s},
        {"a custom site in the title", u"Lobste.rs: front page \u2014 Mozilla Firefox"_s, kFirefox, u"lobste.rs"_s},
        {"a built-in keyword beats a custom site", u"lobste.rs on GitHub"_s, kFirefox, u"github.com"_s},
        {"an application that is no browser", u"YouTube"_s, u"org.gnome.TextEditor"_s, std::nullopt},
        {"Linux Chromium's ending", u"New Tab - Chromium"_s, kChrome, std::nullopt},
        {"Linux Edge's ending with its zero-width space", u"New Tab - Microsoft\u200b Edge"_s,
         u"com.microsoft.edgemac"_s, std::nullopt},
        {"Linux Firefox private windows", u"New Tab \u2014 Mozilla Firefox Private Browsing"_s, kFirefox, std::nullopt},
        {"Linux Firefox Developer Edition", u"New Tab \u2014 Firefox Developer Edition"_s,
         u"org.mozilla.firefoxdeveloperedition"_s, std::nullopt},
        {"no-break spaces around the page count as blank", u"\u00a0New Tab\u2003 - Google Chrome"_s, kChrome,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BrowserTracker::extractSite(c.title, c.browser, custom), c.site);
    }
}

TEST_F(BrowserSiteDetectionTest, TablesKeepTheirShape)
{
    EXPECT_EQ(BrowserTracker::browserBundleIds().size(), 13);
    EXPECT_EQ(BrowserTracker::domainPatterns().size(), 30);
    // Every keyword site flagged social is spelled as in the social list.
    for (const QString &site : {u"youtube.com"_s, u"x.com"_s, u"web.telegram.org"_s, u"ok.ru"_s, u"vk.com"_s})
        EXPECT_TRUE(BrowserTracker::socialDomains().contains(site)) << site.toStdString();
    // Only the three families are asked for addresses; every family member is a watched browser.
    for (const QString &id :
         BrowserURLReader::chromiumLike() + BrowserURLReader::safariLike() + BrowserURLReader::firefoxLike())
        EXPECT_TRUE(BrowserTracker::browserBundleIds().contains(id)) << id.toStdString();
    EXPECT_EQ(BrowserURLReader::chromiumLike().size(), 9);
    EXPECT_EQ(BrowserURLReader::firefoxLike().size(), 2);
}

TEST_F(BrowserSiteDetectionTest, HostOfAnAddress)
{
    struct Case
    {
        const char *name;
        QString url;
        std::optional<QString> host;
    };
    const Case cases[] = {
        {"a leading www. is dropped", u"https://www.YouTube.com/watch?v=1"_s, u"youtube.com"_s},
        {"plain http counts", u"HTTP://news.ycombinator.com/"_s, u"news.ycombinator.com"_s},
        {"only one www. is dropped", u"https://www.www.example.org"_s, u"www.example.org"_s},
        {"a file address has no host", u"file:///home/me/page.html"_s, std::nullopt},
        {"a browser page has no host", u"chrome://newtab/"_s, std::nullopt},
        {"a bare www. host is empty", u"https://www./"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BrowserURLReader::host(QUrl(c.url)), c.host);
    }
}

TEST_F(BrowserSiteDetectionTest, CanonicalSiteOfAHost)
{
    const QSet<QString> bases {u"b.c"_s, u"a.b.c"_s, u"youtube.com"_s};
    struct Case
    {
        const char *name;
        QString host;
        QString site;
    };
    const Case cases[] = {
        {"a listed site stays", u"youtube.com"_s, u"youtube.com"_s},
        {"a subdomain becomes its site", u"m.youtube.com"_s, u"youtube.com"_s},
        {"the longest base wins", u"x.a.b.c"_s, u"a.b.c"_s},
        {"a base that is only a text ending does not match", u"ab.c"_s, u"ab.c"_s},
        {"an unlisted host stays itself", u"example.org"_s, u"example.org"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BrowserURLReader::canonicalDomain(c.host, bases), c.site);
    }
}

TEST_F(BrowserSiteDetectionTest, ScriptsByFamily)
{
    FakeBrowserScripting &scripting = platform().browserScripting;
    scripting.setActiveTabUrl(kChrome, u"https://www.reddit.com/r/cpp"_s);
    scripting.setActiveTabUrl(kSafari, u"https://github.com/"_s);
    BrowserURLReader reader;

    EXPECT_EQ(reader.activeTabURL(kChrome), QUrl(u"https://www.reddit.com/r/cpp"_s));
    EXPECT_EQ(reader.activeTabURL(kSafari), QUrl(u"https://github.com/"_s));
    EXPECT_EQ(reader.activeTabURL(u"com.nickvision.browser"_s), std::nullopt);
    ASSERT_EQ(scripting.scripts().size(), 2) << "a browser of no family is never asked";
    EXPECT_EQ(scripting.scripts()[0].source,
              u"tell application id \"com.google.Chrome\" to return URL of active tab of front window"_s);
    EXPECT_EQ(scripting.scripts()[1].source,
              u"tell application id \"com.apple.Safari\" to return URL of current tab of front window"_s);

    // Firefox has no script language, but a platform that knows its address from elsewhere answers
    // the bare request.
    scripting.setActiveTabUrl(kFirefox, u"https://vk.com/feed"_s);
    EXPECT_EQ(reader.activeTabURL(kFirefox), QUrl(u"https://vk.com/feed"_s));
    ASSERT_EQ(scripting.scripts().size(), 3);
    EXPECT_EQ(scripting.scripts()[2].browserBundleId, kFirefox);
    EXPECT_EQ(scripting.scripts()[2].action, Action::ReadActiveTabUrl);
    EXPECT_TRUE(scripting.scripts()[2].source.isEmpty());
}

TEST_F(BrowserSiteDetectionTest, ARefusedBrowserIsAskedAgainOnlyAfterThirtySeconds)
{
    FakeBrowserScripting &scripting = platform().browserScripting;
    BrowserURLReader reader;
    const auto reads = [&] { return scripting.scriptCount(kChrome, Action::ReadActiveTabUrl); };

    scripting.refuse(kChrome);
    EXPECT_EQ(reader.activeTabURL(kChrome), std::nullopt);
    EXPECT_EQ(reads(), 1);
    advance(10s);
    EXPECT_EQ(reader.activeTabURL(kChrome), std::nullopt);
    EXPECT_EQ(reads(), 1) << "no script inside the back-off";
    advance(20s);
    scripting.setActiveTabUrl(kChrome, u"https://example.org/"_s);
    EXPECT_EQ(reader.activeTabURL(kChrome), QUrl(u"https://example.org/"_s));
    EXPECT_EQ(reads(), 2) << "asked again at 30 seconds";

    // A read that fails to compile leaves no back-off behind.
    scripting.setAnswer(kSafari, Action::ReadActiveTabUrl, {BrowserScripting::Result::Status::NotCompiled, {}});
    reader.activeTabURL(kSafari);
    reader.activeTabURL(kSafari);
    EXPECT_EQ(scripting.scriptCount(kSafari, Action::ReadActiveTabUrl), 2);

    // A close that succeeds during a back-off ends it at once.
    scripting.refuse(kChrome);
    reader.activeTabURL(kChrome);
    scripting.setAnswer(kChrome, Action::CloseActiveTab, {BrowserScripting::Result::Status::Succeeded, {}});
    reader.closeActiveTab(kChrome);
    reader.activeTabURL(kChrome);
    EXPECT_EQ(reads(), 4);
}

TEST_F(BrowserSiteDetectionTest, AnAnswerThatIsNoAddressGivesNone)
{
    FakeBrowserScripting &scripting = platform().browserScripting;
    BrowserURLReader reader;
    scripting.setAnswer(kChrome, Action::ReadActiveTabUrl, {BrowserScripting::Result::Status::Succeeded, {}});
    EXPECT_EQ(reader.activeTabURL(kChrome), std::nullopt);
    scripting.setActiveTabUrl(kChrome, u"not an address at all"_s);
    EXPECT_EQ(reader.activeTabURL(kChrome), std::nullopt);
}

TEST_F(BrowserSiteDetectionTest, CloseTabKeystrokeOnlyReachesTheBrowserInFront)
{
    FakeWorkspace &workspace = platform().workspace;
    const RunningApplication firefox = workspace.makeApplication(kFirefox, u"Firefox"_s);
    const RunningApplication chrome = workspace.makeApplication(kChrome, u"Chrome"_s);
    const RunningApplication terminal = workspace.makeApplication(u"org.gnome.Terminal"_s);
    BrowserURLReader reader;

    workspace.activate(terminal);
    reader.closeActiveTab(kFirefox);
    EXPECT_TRUE(platform().keystrokes.closeTabRequests().isEmpty()) << "another app is in front";

    workspace.activate(firefox);
    reader.closeActiveTab(kFirefox);
    EXPECT_EQ(platform().keystrokes.closeTabsSent(), QList<ProcessId> {firefox.processId});
    EXPECT_TRUE(platform().browserScripting.scripts().isEmpty()) << "Firefox takes no scripts";

    // A scriptable browser whose close script does not work (on Linux none is even sent) falls back
    // to the keystroke, again only while it is in front.
    workspace.activate(terminal);
    reader.closeActiveTab(kChrome);
    EXPECT_EQ(platform().keystrokes.closeTabRequests().size(), 1);
    workspace.activate(chrome);
    reader.closeActiveTab(kChrome);
    EXPECT_EQ(platform().keystrokes.closeTabsSent(), (QList<ProcessId> {firefox.processId, chrome.processId}));
    EXPECT_EQ(platform().browserScripting.scripts().last().source,
              u"tell application id \"com.google.Chrome\" to close active tab of front window"_s);

    // A close script that works needs no keystroke.
    platform().browserScripting.setAnswer(kSafari, Action::CloseActiveTab,
                                          {BrowserScripting::Result::Status::Succeeded, {}});
    const RunningApplication safari = workspace.makeApplication(kSafari);
    workspace.activate(safari);
    reader.closeActiveTab(kSafari);
    EXPECT_EQ(platform().keystrokes.closeTabsSent().size(), 2);
    EXPECT_EQ(platform().browserScripting.scripts().last().source,
              u"tell application id \"com.apple.Safari\" to close current tab of front window"_s);
}

TEST_F(BrowserSiteDetectionTest, WatcherFollowsOneProcessAtATime)
{
    FakeAccessibility &accessibility = platform().accessibility;
    TabEventWatcher watcher;
    int events = 0;
    watcher.onEvent = [&] { ++events; };

    watcher.watch(100);
    watcher.watch(100);
    EXPECT_EQ(accessibility.observeCalls(), 1) << "the same process again changes nothing";
    accessibility.fire(100, AccessibilityObserver::Event::FocusedWindowChanged);
    EXPECT_EQ(events, 1);

    watcher.watch(200);
    EXPECT_EQ(accessibility.observedProcesses(), QList<ProcessId> {200}) << "the old observer is gone";
    accessibility.fire(100);
    accessibility.fire(200, AccessibilityObserver::Event::MainWindowChanged);
    EXPECT_EQ(events, 2);

    // A process that cannot be observed leaves the watcher stopped, so the next call tries again.
    accessibility.setObserveFails(true);
    watcher.watch(300);
    EXPECT_EQ(watcher.watchedPid(), 0);
    accessibility.setObserveFails(false);
    watcher.watch(300);
    EXPECT_EQ(watcher.watchedPid(), 300);

    watcher.stop();
    accessibility.fire(300);
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(accessibility.observedProcesses().isEmpty());
}

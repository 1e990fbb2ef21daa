#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "AppIds.h"
#include "IntroTestSupport.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Core/BrowserTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Views/Onboarding/MacCountUpText.h"
#include "TamsoMac/Views/Onboarding/MacPaintedButton.h"
#include "TamsoMac/Views/Onboarding/MacTrackedAppsPicker.h"
#include "TestEnvironment.h"

namespace {

InstalledApplication app(const QString &id, const QString &name)
{
    return {id, name, {}, {}};
}

QList<InstalledApplication> installed()
{
    return {app(kTelegram, QStringLiteral("Telegram")), app(kEditor, QStringLiteral("Text Editor")),
            app(kTelegram, QStringLiteral("Telegram"))};
}

} // namespace

class TrackedAppsPickerTest : public TamsoTest
{
protected:
    std::unique_ptr<MacTrackedAppsPicker> makePicker()
    {
        auto picker = std::make_unique<MacTrackedAppsPicker>(installed(), [this] { ++m_confirmed; });
        picker->resize(960, 604);
        picker->show();
        return picker;
    }

    int m_confirmed = 0;
};

TEST_F(TrackedAppsPickerTest, CountsInstalledTrackedAppsOnceAndEveryTrackedSite)
{
    struct Case
    {
        const char *name;
        QSet<QString> bundleIds;
        QSet<QString> domains;
        int count;
    };
    const Case cases[] = {
        {"nothing tracked", {}, {}, 0},
        {"an app listed twice counts once", {kTelegram}, {}, 1},
        {"a tracked app that is not installed does not count", {QStringLiteral("com.hnc.Discord")}, {}, 0},
        {"every tracked site counts, listed or not", {kEditor}, {QStringLiteral("a.com"), QStringLiteral("b.org")}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacTrackedAppsPicker::pickedCount(installed(), c.bundleIds, c.domains), c.count);
    }
}

TEST_F(TrackedAppsPickerTest, SearchFiltersByNameAndDomainInAnyCase)
{
    const QList<InstalledApplication> apps = installed();
    struct Case
    {
        const char *name;
        QString search;
        int apps;
        QStringList domains;
    };
    const QSet<QString> custom {QStringLiteral("news.example.org")};
    const Case cases[] = {
        {"upper case finds the app and the site", QStringLiteral("TELE"), 2, {QStringLiteral("web.telegram.org")}},
        {"the id is not searched", QStringLiteral("keepcoder"), 0, {}},
        {"a site by part of its name, the user's own included",
         QStringLiteral("example"),
         0,
         {QStringLiteral("news.example.org")}},
        {"a built-in site with a scheme matches nothing", QStringLiteral("https://youtube.com"), 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacTrackedAppsPicker::filteredApps(apps, c.search).size(), c.apps);
        EXPECT_EQ(MacTrackedAppsPicker::filteredDomains(custom, c.search), c.domains);
    }
    const QStringList all = MacTrackedAppsPicker::filteredDomains(custom, {});
    EXPECT_EQ(all.size(), BrowserTracker::socialDomains().size() + 1);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST_F(TrackedAppsPickerTest, OffersOnlyNewSitesAsTheBareDomain)
{
    const QSet<QString> custom {QStringLiteral("mysite.org")};
    struct Case
    {
        const char *name;
        QString search;
        std::optional<QString> offered;
    };
    const Case cases[] = {
        {"a full address", QStringLiteral("  https://www.Example.org/feed?x=1 "), QStringLiteral("example.org")},
        {"a built-in site behind a scheme", QStringLiteral("https://www.youtube.com"), std::nullopt},
        {"a site added before, even untracked", QStringLiteral("mysite.org"), std::nullopt},
        {"too short", QStringLiteral("a.b"), std::nullopt},
        {"a blank inside", QStringLiteral("my site.org"), std::nullopt},
        {"two dots in a row", QStringLiteral("a..org"), std::nullopt},
        {"a one-letter ending", QStringLiteral("example.o"), std::nullopt},
        {"no letter", QStringLiteral("1.2.3.4"), std::nullopt},
        {"no dot", QStringLiteral("tiktok"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacTrackedAppsPicker::addableDomain(c.search, custom), c.offered);
    }
}

TEST_F(TrackedAppsPickerTest, AddingASiteTracksItAndClearsTheSearch)
{
    auto picker = makePicker();
    const int before = picker->pickedCount();
    QTest::keyClicks(picker->searchField(), QStringLiteral("https://www.Example.org/feed"));
    EXPECT_EQ(picker->listedRows(),
              (QStringList {QStringLiteral("section:websites"), QStringLiteral("add:example.org")}));

    // Return is no command here.
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_FALSE(SocialSelection::shared()->customDomains().contains(QStringLiteral("example.org")));
    EXPECT_EQ(m_confirmed, 0);

    click(picker->row(QStringLiteral("add:example.org")));
    EXPECT_TRUE(picker->search().isEmpty());
    EXPECT_TRUE(SocialSelection::shared()->domains().contains(QStringLiteral("example.org")));
    EXPECT_EQ(picker->pickedCount(), before + 1);
    EXPECT_TRUE(picker->listedRows().contains(QStringLiteral("domain:example.org")));
    EXPECT_FALSE(picker->listedRows().contains(QStringLiteral("add:example.org")));

    // No match and no new site: no headings at all.
    picker->setSearch(QStringLiteral("qqqq"));
    EXPECT_TRUE(picker->listedRows().isEmpty());
}

TEST_F(TrackedAppsPickerTest, ConfirmNeedsThreePicks)
{
    SocialSelection *selection = SocialSelection::shared();
    selection->setDomains({QStringLiteral("youtube.com")});
    selection->setBundleIds({kTelegram});
    auto picker = makePicker();
    EXPECT_EQ(picker->counter()->text(), QStringLiteral("pick at least 3 — more is better: 2/3"));
    EXPECT_FALSE(picker->confirmButton()->isEnabled());
    click(picker->confirmButton());
    EXPECT_EQ(m_confirmed, 0);

    click(picker->row(QStringLiteral("app:") + kEditor));
    EXPECT_TRUE(selection->bundleIds().contains(kEditor)) << "stored at once";
    EXPECT_EQ(picker->counter()->text(), QStringLiteral("pick at least 3 — more is better: 3/3"));
    EXPECT_TRUE(picker->confirmButton()->isEnabled());
    click(picker->confirmButton());
    EXPECT_EQ(m_confirmed, 1);
    EXPECT_EQ(selection->bundleIds(), (QSet<QString> {kTelegram, kEditor})) << "confirming writes nothing";
}

TEST_F(TrackedAppsPickerTest, CounterRollsItsChangedDigitsUpInAQuarterSecond)
{
    using Glyph = MacCountUpText::Glyph;
    const QFontMetricsF metrics(appFont(QStringLiteral("Outfit-Medium"), 13));
    const QString format = QStringLiteral("n: %lld/3");
    const auto find = [](const QList<Glyph> &glyphs, const QString &text) -> std::optional<Glyph> {
        for (const Glyph &glyph : glyphs) {
            if (glyph.text == text)
                return glyph;
        }
        return std::nullopt;
    };
    struct Case
    {
        const char *name;
        qint64 from;
        qint64 to;
        QString still;
        QString leaving;
        QString arriving;
    };
    const Case cases[] = {
        {"up by one: only the ones roll", 16, 17, QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("7")},
        {"down by one: the new digit still comes from below", 17, 16, QStringLiteral("1"), QStringLiteral("7"),
         QStringLiteral("6")},
        {"a digit more: the number rolls whole", 9, 10, {}, QStringLiteral("9"), QStringLiteral("10")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Glyph> start = MacCountUpText::glyphs(format, c.from, c.to, 0, metrics);
        const QList<Glyph> half = MacCountUpText::glyphs(format, c.from, c.to, 0.5, metrics);
        const QList<Glyph> end = MacCountUpText::glyphs(format, c.from, c.to, 1, metrics);
        if (!c.still.isEmpty()) {
            ASSERT_TRUE(find(half, c.still));
            EXPECT_EQ(find(half, c.still)->rise, 0);
            EXPECT_EQ(find(half, c.still)->opacity, 1);
        }
        ASSERT_TRUE(find(start, c.leaving));
        EXPECT_EQ(find(start, c.leaving)->rise, 0);
        EXPECT_FALSE(find(start, c.arriving)) << "nothing of the new digit shows yet";
        ASSERT_TRUE(find(half, c.leaving) && find(half, c.arriving));
        EXPECT_LT(find(half, c.leaving)->rise, 0) << "the old digit rises away";
        EXPECT_GT(find(half, c.arriving)->rise, 0) << "the new one rises from below";
        EXPECT_FALSE(find(end, c.leaving) && c.leaving != c.still);
        ASSERT_TRUE(find(end, c.arriving));
        EXPECT_EQ(find(end, c.arriving)->rise, 0);
        // The text after the number ends where the new number ends.
        EXPECT_DOUBLE_EQ(find(end, QStringLiteral("/3"))->x,
                         metrics.horizontalAdvance(QStringLiteral("n: ") + QString::number(c.to)));
    }

    // On the page, a pick starts a roll that the scheduler's frames carry to its end in a quarter second,
    // the colour turning with it at the third pick.
    SocialSelection *selection = SocialSelection::shared();
    selection->setDomains({QStringLiteral("youtube.com")});
    selection->setBundleIds({kTelegram});
    auto picker = makePicker();
    MacCountUpText *counter = picker->counter();
    EXPECT_EQ(counter->progress(), 1) << "the first number shows without a roll";
    const QColor muted = counter->color();
    click(picker->row(QStringLiteral("app:") + kEditor));
    EXPECT_EQ(counter->value(), 3);
    EXPECT_EQ(counter->progress(), 0);
    advance(seconds(MacCountUpText::changeSeconds / 2));
    EXPECT_GT(counter->progress(), 0.5) << "easing out: most of the way at half the time";
    EXPECT_NE(counter->color(), muted);
    EXPECT_NE(counter->color(), AppColors::brandPrimary());
    advance(seconds(MacCountUpText::changeSeconds / 2));
    EXPECT_EQ(counter->progress(), 1);
    EXPECT_EQ(counter->color(), AppColors::brandPrimary());

    // Hidden, a change simply shows at its end.
    picker->hide();
    click(picker->row(QStringLiteral("app:") + kEditor));
    EXPECT_EQ(counter->value(), 2);
    EXPECT_EQ(counter->progress(), 1);
}

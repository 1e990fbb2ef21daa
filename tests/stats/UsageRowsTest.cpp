#include <QLocale>

#include "StatsTestSupport.h"
#include "TamsoMac/Views/Stats/MacAppBreakdownSheet.h"
#include "TamsoMac/Views/Stats/OtherPillRow.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"

namespace {

AppUsageEntry entry(const QString &key, double seconds, const QString &name = {})
{
    return {key, name, seconds, u"2026-03-10"_s};
}

} // namespace

class UsageRowsTest : public StatsTest
{
};

TEST_F(UsageRowsTest, DurationsReadInMinutesAndHours)
{
    struct Case
    {
        const char *name;
        double seconds;
        QString text;
    };
    const Case cases[] = {
        {"under a second", 0.5, u"0m"_s}, {"negative", -5, u"0m"_s},
        {"one second", 1, u"<1m"_s},      {"just under a minute", 59.9, u"<1m"_s},
        {"a minute", 60, u"1m"_s},        {"hours go on past a day", 90000, u"25h 0m"_s},
        {"infinite", HUGE_VAL, u"0m"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsageDetailView::formatDuration(c.seconds), c.text);
    }
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(UsageDetailView::formatDuration(5400), u"1ч 30м"_s);
    QLocale::setDefault(saved);
}

TEST_F(UsageRowsTest, OnlyExactlyTrackedKeysPass)
{
    const QSet<QString> apps {u"ru.keepcoder.Telegram"_s};
    const QSet<QString> sites {u"youtube.com"_s};
    struct Case
    {
        const char *name;
        QString key;
        bool tracked;
    };
    const Case cases[] = {
        {"a tracked app", u"ru.keepcoder.Telegram"_s, true},
        {"a tracked site", u"web:youtube.com"_s, true},
        {"the site in other letter case", u"web:YouTube.com"_s, false},
        {"an app key equal to the site", u"youtube.com"_s, false},
        {"an untracked app", u"org.gnome.TextEditor"_s, false},
        {"web: alone", u"web:"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsageDetailView::isTracked(c.key, apps, sites), c.tracked);
    }
    EXPECT_TRUE(UsageDetailView::isTracked(u"web:"_s, apps, {QString()})) << "only with the empty site tracked";
    EXPECT_EQ(UsageDetailView::rowName(entry(u"web:youtube.com"_s, 1, u"YouTube"_s)), u"youtube.com"_s);
    EXPECT_EQ(UsageDetailView::rowName(entry(u"ru.keepcoder.Telegram"_s, 1, u"Telegram"_s)), u"Telegram"_s);
    EXPECT_EQ(UsageDetailView::rowName(entry(u"org.example.Gone"_s, 1)), u"org.example.Gone"_s)
        << "an app without a name shows its id";
}

TEST_F(UsageRowsTest, ListsFoldShortAndSurplusEntries)
{
    QList<AppUsageEntry> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(entry(u"app%1"_s.arg(i), 1200 - 60 * i));
    QList<AppUsageEntry> withShort = twelve;
    withShort << entry(u"s1"_s, 59) << entry(u"s2"_s, 30) << entry(u"s3"_s, 1) << entry(u"zero"_s, 0);

    UsageDetailView::Rows rows = UsageDetailView::rows(withShort);
    EXPECT_EQ(rows.top.size(), 10);
    EXPECT_EQ(rows.otherCount, 5);
    EXPECT_DOUBLE_EQ(rows.otherSeconds, 600 + 540 + 59 + 30 + 1);
    EXPECT_DOUBLE_EQ(rows.maxSeconds, 1200);

    rows = UsageDetailView::rows(twelve.mid(0, 10));
    EXPECT_EQ(rows.top.size(), 10);
    EXPECT_EQ(rows.otherCount, 0) << "exactly ten: no folded row";

    rows = UsageDetailView::rows({entry(u"a"_s, 40), entry(u"b"_s, 0.5)});
    EXPECT_TRUE(rows.top.isEmpty());
    EXPECT_EQ(rows.otherCount, 2);
    EXPECT_DOUBLE_EQ(rows.maxSeconds, 1) << "no rows of their own: the scale is one second";
    EXPECT_TRUE(UsageDetailView::rows({entry(u"a"_s, 0)}).isEmpty());

    // The breakdown sheet gives every entry of a minute or more its own row, however many.
    MacAppBreakdownSheet sheet(withShort.mid(0, 12) << entry(u"minute"_s, 60) << entry(u"almost"_s, 59.9), u"march"_s);
    EXPECT_EQ(sheet.rows().top.size(), 13);
    EXPECT_EQ(sheet.rows().otherCount, 1);
    EXPECT_EQ(sheet.rowWidgets().size(), 14);
    EXPECT_FALSE(sheet.showsEmptyText());
    MacAppBreakdownSheet empty({}, u"march"_s);
    EXPECT_TRUE(empty.rowWidgets().isEmpty());
    EXPECT_TRUE(empty.showsEmptyText());
}

TEST_F(UsageRowsTest, TheBreakdownSheetTakesNewTimesInItsRows)
{
    const QList<AppUsageEntry> today {entry(u"a"_s, 1200), entry(u"b"_s, 600), entry(u"c"_s, 30), entry(u"d"_s, 20)};
    MacAppBreakdownSheet sheet(today, u"today"_s);
    const QList<QWidget *> built = sheet.rowWidgets();
    ASSERT_EQ(built.size(), 3);

    // A live tick: the same apps in the same order, a little longer each.
    QList<AppUsageEntry> later = today;
    later[0].totalSeconds = 1260;
    later[2].totalSeconds = 45;
    sheet.setContent(later, u"today"_s);
    EXPECT_EQ(sheet.rowWidgets(), built) << "the same rows, not made again";
    EXPECT_DOUBLE_EQ(sheet.rows().top.first().totalSeconds, 1260);
    EXPECT_DOUBLE_EQ(sheet.rows().otherSeconds, 65);

    // Another app takes a place of its own: the rows are made anew.
    later.append(entry(u"e"_s, 900));
    sheet.setContent(later, u"today"_s);
    EXPECT_EQ(sheet.rowWidgets().size(), 4);
    EXPECT_EQ(sheet.rows().top.size(), 3);
}

TEST_F(UsageRowsTest, PillsGrowWithTheirShareAndStopAtFull)
{
    EXPECT_EQ(UsagePillRow::pillLength(UsagePillRow::share(0, 100), 400), 44);
    EXPECT_DOUBLE_EQ(UsagePillRow::pillLength(UsagePillRow::share(100, 100), 400), 220) << "55 % of the row";
    EXPECT_EQ(UsagePillRow::pillLength(UsagePillRow::share(50, 0), 400), 44) << "no scale: the minimum";
    EXPECT_EQ(UsagePillRow::share(900, 60), 1) << "a folded total above the scale draws as full";
    EXPECT_EQ(UsagePillRow::pillLength(UsagePillRow::share(10, 100), 60), 44) << "never below the minimum";

    UsagePillRow full(u"ru.keepcoder.Telegram"_s, u"Telegram"_s, 300, 300, 48, 28);
    full.resize(400, 48);
    EXPECT_EQ(full.pillRect(), QRectF(0, 0, 220, 48));
    OtherPillRow folded(900, 7, 300, 48, 28);
    folded.resize(400, 52);
    EXPECT_DOUBLE_EQ(folded.pillRect().width(), 220);
    EXPECT_EQ(folded.pillRect().height(), 48) << "the row is 4 points taller than its pill";

    struct Tiles
    {
        qint64 count;
        int tiles;
    };
    for (const Tiles &c : {Tiles {0, 1}, Tiles {1, 1}, Tiles {2, 2}, Tiles {7, 3}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(OtherPillRow::tileCount(c.count), c.tiles);
    }
    EXPECT_EQ(OtherPillRow::tileRect(2, 28), QRectF(10, -2, 20, 20)) << "smaller, to the right and up";
}

TEST_F(UsageRowsTest, IconsComeFromInstalledApplications)
{
    platform().workspace.setInstalledApplications(
        {{u"ru.keepcoder.Telegram"_s, u"Telegram"_s, QIcon(QPixmap(16, 16)), u"/usr/share/applications/t.desktop"_s}});
    EXPECT_FALSE(UsagePillRow(u"ru.keepcoder.Telegram"_s, u"Telegram"_s, 60, 60, 48, 28).showsInitial());
    EXPECT_TRUE(UsagePillRow(u"org.example.Gone"_s, u"notes"_s, 60, 60, 48, 28).showsInitial());
    EXPECT_FALSE(UsagePillRow(u"web:"_s, u""_s, 60, 60, 48, 28).showsInitial()) << "a site shows the globe";
    EXPECT_EQ(UsagePillRow::initial(u"notes"_s), u"N"_s);
    EXPECT_EQ(UsagePillRow::initial(QString()), QString());
    EXPECT_EQ(UsagePillRow::initial(u"\U0001F600 chat"_s), u"\U0001F600"_s) << "a whole character, not half of one";
}

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>

#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TestEnvironment.h"

namespace {

// Sets the default locale for one scope; the test program's own default is English (US).
class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

} // namespace

class TextFormatTest : public TamsoTest
{
protected:
    // A bundle of our own: one image and a Russian table.
    void useTestBundle()
    {
        const QString bundle = tempPath() + QStringLiteral("/Test.bundle");
        ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Images")));
        ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Strings")));
        QImage logo(3, 2, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(bundle + QStringLiteral("/Images/app_logo.png")));
        QFile table(bundle + QStringLiteral("/Strings/ru.json"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write(R"({"got it": "понятно", "track %@": "отслеживать %@", "%lld tokens": "%lld токенов",
            "%lld days": {"one": "%lld день", "few": "%lld дня", "many": "%lld дней"},
            "%lld apps": "приложений: %lld"})");
        table.close();
        Bundle::setOverrideForTesting(bundle);
        m_bundlePath = bundle;
    }

    QString m_bundlePath;
};

TEST_F(TextFormatTest, FillsEachPlaceholderOnceAndLeavesTheRestAsWritten)
{
    struct Case
    {
        const char *name;
        QString format;
        QList<FormatArg> args;
        QString expected;
    };
    const Case cases[] = {
        { "text and integer in order", QStringLiteral("%@ spent %lld tokens"), { QStringLiteral("ann"), 1500 },
            QStringLiteral("ann spent 1500 tokens") },
        { "a value holding placeholders is not scanned again", QStringLiteral("hi %@, %lld left"),
            { QStringLiteral("%lld%@%%"), 7 }, QStringLiteral("hi %lld%@%%, 7 left") },
        { "double percent is one percent sign and takes no argument", QStringLiteral("%lld%% of %@"),
            { 50, QStringLiteral("today") }, QStringLiteral("50% of today") },
        { "missing arguments leave their placeholders", QStringLiteral("%@ and %lld and %.1f"), { QStringLiteral("x") },
            QStringLiteral("x and %lld and %.1f") },
        { "no arguments at all", QStringLiteral("%d:%02d"), {}, QStringLiteral("%d:%02d") },
        { "two-digit fields of a countdown", QStringLiteral("%d:%02d:%02d"), { 1, 2, 35 }, QStringLiteral("1:02:35") },
        { "zero padding keeps the minus in front", QStringLiteral("%04d|%02d"), { -5, -5 }, QStringLiteral("-005|-5") },
        { "a width without zero pads with spaces", QStringLiteral("[%5d]"), { 42 }, QStringLiteral("[   42]") },
        { "a large integer stays whole", QStringLiteral("%lld"), { std::numeric_limits<qint64>::min() },
            QStringLiteral("-9223372036854775808") },
        { "an exact tie rounds to even", QStringLiteral("%.1f|%.0f|%.0f"), { 11.25, 2.5, 3.5 },
            QStringLiteral("11.2|2|4") },
        { "rounding follows the binary value", QStringLiteral("%.2f|%.1f"), { 2.675, 0.05 },
            QStringLiteral("2.67|0.1") },
        { "plain f has six decimals and takes integers", QStringLiteral("%f|%.1f"), { 1.5, 3 },
            QStringLiteral("1.500000|3.0") },
        { "text placeholder shows numbers plainly", QStringLiteral("%@ %@"), { 12, 0.5 }, QStringLiteral("12 0.5") },
        { "an argument of the wrong kind leaves its placeholder", QStringLiteral("%d %.1f %@"),
            { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") }, QStringLiteral("%d %.1f z") },
        { "other percent signs are ordinary text", QStringLiteral("50% off %s, 100%"), { QStringLiteral("x") },
            QStringLiteral("50% off %s, 100%") },
        { "non-latin text around placeholders", QStringLiteral("осталось %lld — %@"), { 3, QStringLiteral("ок") },
            QStringLiteral("осталось 3 — ок") },
    };
    const ScopedLocale russian(QLocale(QLocale::Russian, QLocale::Russia));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillFormat(c.format, c.args), c.expected);
    }
}

TEST_F(TextFormatTest, ScreenTextsComeFromTheLocaleTableThenGetFilled)
{
    useTestBundle();
    EXPECT_EQ(tamsoText(QStringLiteral("got it")), QStringLiteral("got it"));
    EXPECT_EQ(tamsoText(QStringLiteral("track %@"), QStringLiteral("YouTube")), QStringLiteral("track YouTube"));

    const ScopedLocale russian(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(tamsoText(QStringLiteral("got it")), QStringLiteral("понятно"));
    EXPECT_EQ(tamsoText(QStringLiteral("track %@"), QStringLiteral("YouTube")), QStringLiteral("отслеживать YouTube"));
    EXPECT_EQ(tamsoText(QStringLiteral("%lld tokens"), 12), QStringLiteral("12 токенов"));
    // An untranslated key shows its English text.
    EXPECT_EQ(tamsoText(QStringLiteral("not in the table %lld"), 4), QStringLiteral("not in the table 4"));
}

TEST_F(TextFormatTest, CountedTextsTakeTheFormTheirNumberNeeds)
{
    useTestBundle();
    struct Case
    {
        const char *name;
        qint64 count;
        const char *english;
        const char *russian;
    };
    const Case cases[] = {
        {"one", 1, "1 day", "1 день"},
        {"zero", 0, "0 days", "0 дней"},
        {"two to four", 3, "3 days", "3 дня"},
        {"eleven to fourteen", 12, "12 days", "12 дней"},
        {"twenty-one", 21, "21 days", "21 день"},
        {"twenty-two", 22, "22 days", "22 дня"},
        {"one hundred eleven", 111, "111 days", "111 дней"},
        {"negative one", -1, "-1 day", "-1 день"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tamsoCountText(QStringLiteral("%lld day"), QStringLiteral("%lld days"), c.count),
                  QString::fromUtf8(c.english));
        const ScopedLocale russian(QLocale(QLocale::Russian, QLocale::Russia));
        EXPECT_EQ(tamsoCountText(QStringLiteral("%lld day"), QStringLiteral("%lld days"), c.count),
                  QString::fromUtf8(c.russian));
    }

    // A table with one text for every number, and a language with none, still count.
    const ScopedLocale russian(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(tamsoCountText(QStringLiteral("%lld app"), QStringLiteral("%lld apps"), 1),
              QStringLiteral("приложений: 1"));
    EXPECT_EQ(tamsoCountText(QStringLiteral("%lld site"), QStringLiteral("%lld sites"), 1), QStringLiteral("1 site"));
    EXPECT_EQ(appsAndSitesText(1, 52), QStringLiteral("приложений: 1 + 52 sites"));
}

TEST_F(TextFormatTest, ImagesAreFoundInTheImagesFolderAndAMissingOneIsNoError)
{
    useTestBundle();
    const Bundle &bundle = Bundle::tamso();
    EXPECT_EQ(bundle.imageUrl(QStringLiteral("app_logo")), m_bundlePath + QStringLiteral("/Images/app_logo.png"));
    EXPECT_EQ(bundle.image(QStringLiteral("app_logo")).size(), QSize(3, 2));

    EXPECT_FALSE(bundle.imageUrl(QStringLiteral("app_logo"), QStringLiteral("svg")).has_value());
    EXPECT_TRUE(bundle.image(QStringLiteral("fire")).isNull());
    EXPECT_FALSE(bundle.imageUrl(QStringLiteral("../Strings/ru"), QStringLiteral("json")).has_value());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(TextFormatTest, TheBundleIsLookedForInstalledThenBesideTheExecutableThenInTheBuildTree)
{
    const QString prefix = tempPath() + QStringLiteral("/prefix");
    const QString bin = prefix + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString installed = prefix + QStringLiteral("/share/tamso/TamsoMac_TamsoMac.bundle");
    const QString beside = bin + QStringLiteral("/TamsoMac_TamsoMac.bundle");
    const QString buildTree = QStringLiteral(TAMSO_BINARY_DIR "/TamsoMac_TamsoMac.bundle");
    EXPECT_EQ(Bundle::searchPaths(bin), (QStringList {installed, beside, buildTree}));

    EXPECT_EQ(Bundle::locate(bin), buildTree) << "a development build runs from its build tree";
    ASSERT_TRUE(QDir().mkpath(beside));
    EXPECT_EQ(Bundle::locate(bin), beside);
    ASSERT_TRUE(QDir().mkpath(installed));
    EXPECT_EQ(Bundle::locate(bin), installed);

    // Nowhere: the process ends naming the two places of the module's own lookup.
    EXPECT_EQ(Bundle::missingMessage(bin),
              QStringLiteral("could not load resource bundle: from ") + beside + QStringLiteral(" or ") + buildTree);
}

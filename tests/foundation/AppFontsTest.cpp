#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TestEnvironment.h"

class AppFontsTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        for (int id : m_registered)
            QFontDatabase::removeApplicationFont(id);
        TamsoTest::TearDown();
    }

    // A bundle whose "Fonts" folder holds the given files: a name and the source to copy (empty: a
    // few bytes that are no font).
    Bundle bundleWithFonts(const QList<QPair<QString, QString>> &files)
    {
        const QString fonts = tempPath() + QStringLiteral("/Test.bundle/Fonts");
        EXPECT_TRUE(QDir().mkpath(fonts));
        for (const auto &[name, source] : files) {
            if (source.isEmpty()) {
                QFile file(fonts + u'/' + name);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("not a font");
            } else {
                EXPECT_TRUE(QFile::copy(source, fonts + u'/' + name));
            }
        }
        return Bundle(tempPath() + QStringLiteral("/Test.bundle"));
    }

    static QString sourceFont(const char *name)
    {
        return QStringLiteral(TAMSO_SOURCE_DIR "/resources/Fonts/") + QString::fromLatin1(name);
    }

    QList<int> m_registered;
};

TEST_F(AppFontsTest, MissingFontsFolderIsLoggedOnce)
{
    QDir().mkpath(tempPath() + QStringLiteral("/Empty.bundle"));
    EXPECT_TRUE(registerFonts(Bundle(tempPath() + QStringLiteral("/Empty.bundle"))).isEmpty());
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("TamsoMac: Fonts directory not found in bundle") });
}

TEST_F(AppFontsTest, FolderWithoutFontFilesNamesItsPath)
{
    const Bundle bundle
        = bundleWithFonts({ { QStringLiteral("OFL.txt"), {} }, { QStringLiteral("Outfit.woff2"), {} } });
    EXPECT_TRUE(registerFonts(bundle).isEmpty());
    EXPECT_EQ(logLines(),
        QStringList { QStringLiteral("TamsoMac: no font files found in ") + bundle.path() + QStringLiteral("/Fonts") });
}

TEST_F(AppFontsTest, RegistersFontFilesInAnyCaseAndLogsTheBrokenOnes)
{
    const Bundle bundle = bundleWithFonts({ { QStringLiteral("Mono.TTF"), sourceFont("JetBrainsMono-Bold.ttf") },
        { QStringLiteral("broken.otf"), {} }, { QStringLiteral("notes.txt"), {} } });
    m_registered = registerFonts(bundle);
    ASSERT_EQ(m_registered.size(), 1);
    EXPECT_EQ(
        QFontDatabase::applicationFontFamilies(m_registered[0]), QStringList { QStringLiteral("JetBrains Mono") });
    EXPECT_EQ(logLines(),
        QStringList { QStringLiteral("TamsoMac: font registration errors: [could not register ") + bundle.path()
            + QStringLiteral("/Fonts/broken.otf]") });
}

TEST_F(AppFontsTest, EveryFaceTheViewsNameResolvesToItsRegisteredFace)
{
    // The bundle the build assembles, as the app finds it.
    m_registered = registerFonts();
    EXPECT_EQ(m_registered.size(), 7);
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'\n').toStdString();

    struct Case
    {
        const char *name;
        const char *family;
        const char *style;
        bool italic;
    };
    const Case cases[] = {
        { "Outfit-Regular", "Outfit", "Regular", false },
        { "Outfit-Medium", "Outfit", "Medium", false },
        { "Outfit-SemiBold", "Outfit", "SemiBold", false },
        { "Outfit-Bold", "Outfit", "Bold", false },
        { "InstrumentSerif-Regular", "Instrument Serif", "Regular", false },
        { "InstrumentSerif-Italic", "Instrument Serif", "Italic", true },
        { "JetBrainsMono-Bold", "JetBrains Mono", "Bold", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QFontInfo info(appFont(QString::fromLatin1(c.name), 17));
        EXPECT_EQ(info.family(), QString::fromLatin1(c.family));
        EXPECT_EQ(info.styleName(), QString::fromLatin1(c.style));
        EXPECT_EQ(info.italic(), c.italic);
        EXPECT_EQ(info.pixelSize(), 17);
    }

    const QFont unknown = appFont(QStringLiteral("Helvetica-Neue"), 12);
    EXPECT_EQ(unknown.family(), QFont().family());
    EXPECT_EQ(unknown.pixelSize(), 12);
}

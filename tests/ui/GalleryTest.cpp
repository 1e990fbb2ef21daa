#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include "ImageChecks.h"
#include "TestEnvironment.h"

namespace {

struct GalleryRun
{
    int exitCode = -1;
    QString output;
};

GalleryRun runGallery(const QStringList &arguments)
{
    QProcess process;
    // The gallery says on its error channel which shot failed and why.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(TAMSO_GALLERY), arguments);
    GalleryRun run;
    // Within the test's own time limit, so a hung gallery still ends here with its output.
    if (!process.waitForFinished(840'000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}

} // namespace

class GalleryTest : public TamsoTest
{
};

TEST_F(GalleryTest, WritesEveryScreenStateAtBothScalesAndNoneIsBlank)
{
    const GalleryRun list = runGallery({QStringLiteral("--list")});
    ASSERT_EQ(list.exitCode, 0);
    const QStringList names = list.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QSet<QString> unique(names.cbegin(), names.cend());
    EXPECT_EQ(unique.size(), names.size()) << "two shots would overwrite each other's file";
    for (const QString &name : names)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$")).match(name).hasMatch())
            << name.toStdString();
    // One of each area, so an area that drops out of the list is noticed.
    for (const char *known : {"shield-soft-app", "shield-hard-app", "main-dashboard", "sheet-summary-hard",
                              "tray-panel-hard", "tray-label", "header-linked", "pill-soft", "tutorial-mood-demo",
                              "window-onboarding", "avatar-busts", "intro-question-end"})
        EXPECT_TRUE(unique.contains(QString::fromLatin1(known))) << known;

    const QString folder = tempPath() + QStringLiteral("/gallery");
#ifdef TAMSO_GALLERY_SINGLE_SCALE
    constexpr bool bothScales = false;
    ASSERT_EQ(runGallery({folder, QStringLiteral("--scale"), QStringLiteral("1")}).exitCode, 0);
#else
    constexpr bool bothScales = true;
    ASSERT_EQ(runGallery({folder}).exitCode, 0);
#endif

    QSet<QString> expected;
    for (const QString &name : names) {
        expected << name + QStringLiteral(".png");
        if (bothScales)
            expected << name + QStringLiteral("@2x.png");
    }
    const QStringList written = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(QSet<QString>(written.cbegin(), written.cend()), expected);

    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage single(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        ASSERT_FALSE(single.isNull());
        EXPECT_FALSE(isBlank(single));
        if (!bothScales)
            continue;
        const QImage twice(folder + QLatin1Char('/') + name + QStringLiteral("@2x.png"));
        ASSERT_FALSE(twice.isNull());
        EXPECT_EQ(twice.size(), single.size() * 2) << "the 2x picture is the same screen at twice the pixels";
        EXPECT_FALSE(isBlank(twice));
    }
}

// The app as a desktop installs it: `cmake --install` of the build tree into a temporary prefix, and
// the Debian package made from the same tree. Runs the real tools (cmake, cpack, dpkg-deb and the
// desktop's validators) on the real files.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "TestEnvironment.h"
#include "platform/InstallTree.h"
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/GnomeShellWindows.h"
#include "platform/linux/InstallOrigin.h"

namespace {

const QString kBinaryDir = QStringLiteral(TAMSO_BINARY_DIR);
const QString kSourceDir = QStringLiteral(TAMSO_SOURCE_DIR);
const QString kAppId = QStringLiteral("com.tamso.mac");
const QString kBundle = QStringLiteral("share/tamso/TamsoMac_TamsoMac.bundle");
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

struct ToolRun
{
    int exitCode = -1;
    QString output;
};

// Runs a tool to its end; its standard output and error together.
ToolRun run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Packing runs a tool per packed file; on a loaded two-core machine that took over four minutes. The
    // test's own limit (600 s) stays above this one, so a hung tool still ends here with its name.
    if (!process.waitForFinished(540'000))
        return {-1, QStringLiteral("no end within the time: ") + program};
    const QString output = QString::fromUtf8(process.readAll());
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output};
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

std::optional<DesktopEntry> readEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DesktopEntry::parse(kAppId, path, file.readAll());
}

// The first element of the metadata with that name (and, when given, that type attribute): its
// attributes and text.
struct Element
{
    QXmlStreamAttributes attributes;
    QString text;
};
std::optional<Element> elementOf(const QString &metainfoPath, const QString &name, const QString &type = {})
{
    QFile file(metainfoPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name
            && (type.isEmpty() || xml.attributes().value(QLatin1String("type")) == type)) {
            Element element {xml.attributes(), {}};
            element.text = xml.readElementText().trimmed();
            return element;
        }
    }
    return std::nullopt;
}

QString launchableOf(const QString &metainfoPath)
{
    const std::optional<Element> launchable
        = elementOf(metainfoPath, QStringLiteral("launchable"), QStringLiteral("desktop-id"));
    return launchable ? launchable->text : QString();
}

// The average difference of two pictures of one size, per colour channel (alpha included), 0 to 255.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * x.width() * x.height());
}

} // namespace

TEST(Install, PrefixHoldsTheAppAndAnEntryIconsAndMetadataTheDesktopAccepts)
{
    const QString desktopFileValidate = tool("desktop-file-validate");
    const QString appstreamcli = tool("appstreamcli");
    if (desktopFileValidate.isEmpty() || appstreamcli.isEmpty())
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is missing (scripts/deps.sh --test installs them)";

    // The entry's Exec names the executable of each install, quoted where the path needs it.
    const QString prefixes[] = {QStringLiteral("plain"), QStringLiteral("with space, 100% \"quoted\" $HOME")};
    for (const QString &name : prefixes) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir temp;
        const QString prefix = temp.filePath(name);
        const ToolRun install = run(QStringLiteral(TAMSO_CMAKE_COMMAND),
                                    {QStringLiteral("--install"), kBinaryDir, QStringLiteral("--prefix"), prefix});
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

        const QString executable = prefix + QStringLiteral("/bin/tamso");
        EXPECT_TRUE(QFileInfo(executable).isExecutable());
        // The introduction's video player, where the executable looks for it.
        EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/lib/tamso/tamso-media.so")).isFile());
        EXPECT_TRUE(QFileInfo::exists(prefix + u'/' + kBundle + QStringLiteral("/Images/app_logo.png")));

        const QString entryPath = prefix + QStringLiteral("/share/applications/") + kAppId + QStringLiteral(".desktop");
        const std::optional<DesktopEntry> entry = readEntry(entryPath);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->launchArguments(), std::optional<QStringList>(QStringList {executable}));
        EXPECT_EQ(entry->iconName(), kAppId);
        // KWin's grant of the keyboard that closes tabs, and the script that shows it KDE's windows.
        QFile entryFile(entryPath);
        ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(entryFile.readAll().contains("\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n"));
        EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/share/tamso/kwin/windows.js")).isFile());
        const ToolRun entryCheck = run(desktopFileValidate, {entryPath});
        EXPECT_EQ(entryCheck.exitCode, 0);
        EXPECT_EQ(entryCheck.output, QString()) << "warnings count too";

        for (int side : kIconSizes) {
            const QImage icon(prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/").arg(side) + kAppId
                              + QStringLiteral(".png"));
            EXPECT_EQ(icon.size(), QSize(side, side)) << side;
        }
        EXPECT_TRUE(QSvgRenderer(prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/") + kAppId
                                 + QStringLiteral(".svg"))
                        .isValid());

        const QString metainfo = prefix + QStringLiteral("/share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml");
        const ToolRun metainfoCheck
            = run(appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        EXPECT_EQ(metainfoCheck.exitCode, 0) << metainfoCheck.output.toStdString();
        EXPECT_EQ(launchableOf(metainfo), kAppId + QStringLiteral(".desktop"));

        // GNOME Shell finds our extension where it looks, beside the executable it answers: in both forms,
        // each for the shells that load it, with what the form needs to be loaded.
        const struct
        {
            const char *uuid;
            QStringList shellVersions;
            const char *form;
        } extensions[] = {
            {GnomeShellWindows::ExtensionUuid, {QStringLiteral("43"), QStringLiteral("44")}, "function init()"},
            {GnomeShellWindows::ModuleExtensionUuid,
             {QStringLiteral("45"), QStringLiteral("46"), QStringLiteral("47"), QStringLiteral("48")},
             "export default class"},
        };
        for (const auto &[uuid, shellVersions, form] : extensions) {
            SCOPED_TRACE(uuid);
            const QString extension = prefix + QStringLiteral("/share/gnome-shell/extensions/") + QLatin1String(uuid);
            QFile code(extension + QStringLiteral("/extension.js"));
            ASSERT_TRUE(code.open(QIODevice::ReadOnly));
            const QByteArray source = code.readAll();
            EXPECT_TRUE(source.contains(form));
            EXPECT_TRUE(source.contains("class ShellWindows"));
            QFile metadata(extension + QStringLiteral("/metadata.json"));
            ASSERT_TRUE(metadata.open(QIODevice::ReadOnly));
            const QJsonObject fields = QJsonDocument::fromJson(metadata.readAll()).object();
            EXPECT_EQ(fields.value(QLatin1String("uuid")).toString(), QLatin1String(uuid));
            EXPECT_EQ(fields.value(QLatin1String("shell-version")).toVariant().toStringList(), shellVersions);
        }

        // A copy installed by hand is not the package manager's.
        EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/share/tamso/package-managed")));
        EXPECT_FALSE(InstallOrigin::isManagedByPackageManager(executable));
    }
}

TEST(Install, EveryFileTheInstallPutsDownIsCarriedByAnUpdate)
{
    QTemporaryDir temp;
    const QString prefix = temp.filePath(QStringLiteral("prefix"));
    const ToolRun install = run(QStringLiteral(TAMSO_CMAKE_COMMAND),
                                {QStringLiteral("--install"), kBinaryDir, QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const InstallTree tree = InstallTree::inspect(prefix + QStringLiteral("/bin/tamso"));
    ASSERT_EQ(tree.kind(), InstallTree::Kind::userOwned);

    // A release is such an install, packed: what the updater replaces when it is staged.
    const QStringList pieces = tree.piecesOf(prefix);
    ASSERT_FALSE(pieces.isEmpty());
    QStringList uncarried;
    QDirIterator files(prefix, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative = QDir(prefix).relativeFilePath(files.next());
        const bool carried = std::any_of(pieces.cbegin(), pieces.cend(), [&relative](const QString &piece) {
            return relative == piece || relative.startsWith(piece + u'/');
        });
        if (!carried)
            uncarried << relative;
    }
    EXPECT_EQ(uncarried, QStringList()) << "put down by the install and left behind by an update";
    for (const QString &piece : pieces)
        EXPECT_TRUE(QFileInfo::exists(prefix + u'/' + piece)) << piece.toStdString();
    EXPECT_TRUE(pieces.contains(QStringLiteral("lib/tamso/tamso-media.so")));
}

TEST(Install, QtMultimediaIsLeftToTheMediaModule)
{
    // The tray app never plays a video: the executable must not pull Qt Multimedia in at start.
    const QString readelf = tool("readelf");
    if (readelf.isEmpty())
        GTEST_SKIP() << "readelf is missing";
    const ToolRun app = run(readelf, {QStringLiteral("--dynamic"), kBinaryDir + QStringLiteral("/tamso")});
    ASSERT_EQ(app.exitCode, 0) << app.output.toStdString();
    ASSERT_TRUE(app.output.contains(QLatin1String("libQt6Widgets"))) << app.output.toStdString();
    EXPECT_FALSE(app.output.contains(QLatin1String("Multimedia"))) << app.output.toStdString();
    const ToolRun module = run(readelf, {QStringLiteral("--dynamic"), kBinaryDir + QStringLiteral("/tamso-media.so")});
    ASSERT_EQ(module.exitCode, 0) << module.output.toStdString();
    EXPECT_TRUE(module.output.contains(QLatin1String("libQt6Multimedia"))) << module.output.toStdString();
}

TEST(Install, MetadataNamesTheGalleryScreenshotOnlyAtAnHttpsAddress)
{
    const QString appstreamcli = tool("appstreamcli");
    if (appstreamcli.isEmpty())
        GTEST_SKIP() << "appstreamcli is missing (scripts/deps.sh --test installs it)";

    struct Case
    {
        const char *name;
        const char *baseUrl;
        bool written;
        const char *image;
    };
    const Case cases[] = {
        {"no address: no screenshot", "", true, ""},
        {"an https address: the gallery's picture under it", "https://example.org/tamso/shots/", true,
         "https://example.org/tamso/shots/shield-soft-app.png"},
        {"plain http: refused", "http://example.org/shots", false, ""},
        {"markup in the address: refused", "https://example.org/<x>", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        const QString output = temp.filePath(QStringLiteral("metainfo.xml"));
        const ToolRun write = run(QStringLiteral(TAMSO_CMAKE_COMMAND),
                                  {QStringLiteral("-DTEMPLATE=") + kSourceDir + QStringLiteral("/packaging/") + kAppId
                                       + QStringLiteral(".metainfo.xml.in"),
                                   QStringLiteral("-DOUTPUT=") + output,
                                   QStringLiteral("-DTAMSO_SCREENSHOT_BASE_URL=") + QString::fromLatin1(c.baseUrl),
                                   QStringLiteral("-P"), kSourceDir + QStringLiteral("/packaging/Metainfo.cmake")});
        EXPECT_EQ(write.exitCode == 0, c.written) << write.output.toStdString();
        EXPECT_EQ(QFileInfo::exists(output), c.written);
        if (!c.written)
            continue;
        const ToolRun check = run(appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"), output});
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        const std::optional<Element> image = elementOf(output, QStringLiteral("image"));
        EXPECT_EQ(image ? image->text : QString(), QString::fromLatin1(c.image));
        if (!image)
            continue;
        // The picture is the committed one, at the size the metadata gives.
        const QImage picture(kSourceDir + QStringLiteral("/packaging/screenshots/") + image->text.section(u'/', -1));
        EXPECT_EQ(picture.size(),
                  QSize(image->attributes.value(QLatin1String("width")).toInt(),
                        image->attributes.value(QLatin1String("height")).toInt()));
    }
}

TEST(Install, ScalableIconDrawsTheMarkOfThePictures)
{
    // The SVG writer drops what it cannot express (a gradient on a pen turns black): the drawing
    // has to come out as the pixel icons do.
    const QString icons = kSourceDir + QStringLiteral("/packaging/icons/hicolor/");
    QSvgRenderer svg(icons + QStringLiteral("scalable/apps/") + kAppId + QStringLiteral(".svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(512, 512));
    const QImage png(icons + QStringLiteral("128x128/apps/") + kAppId + QStringLiteral(".png"));
    ASSERT_EQ(png.size(), QSize(128, 128));

    QImage drawn(png.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    EXPECT_LT(meanDifference(drawn, png), 3.0);
}

TEST(Install, DebianPackageCarriesTheAppAndDependsOnItsLibraries)
{
    const QString dpkgDeb = tool("dpkg-deb");
    if (dpkgDeb.isEmpty() || tool("dpkg-shlibdeps").isEmpty())
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is missing (scripts/deps.sh --test installs them)";

    QTemporaryDir temp;
    const ToolRun pack = run(QStringLiteral(TAMSO_CPACK_COMMAND),
                             {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                              kBinaryDir + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), temp.path()});
    ASSERT_EQ(pack.exitCode, 0) << pack.output.toStdString();
    const QStringList packages = QDir(temp.path()).entryList({QStringLiteral("tamso_*.deb")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1) << pack.output.toStdString();
    const QString package = temp.filePath(packages.first());

    const ToolRun contents = run(dpkgDeb, {QStringLiteral("-c"), package});
    ASSERT_EQ(contents.exitCode, 0) << contents.output.toStdString();
    QStringList expected
        = {QStringLiteral("./usr/bin/tamso"),
           QStringLiteral("./usr/lib/tamso/tamso-media.so"),
           QStringLiteral("./usr/") + kBundle + QStringLiteral("/Images/app_logo.png"),
           QStringLiteral("./usr/") + kBundle + QStringLiteral("/Strings/"),
           QStringLiteral("./usr/share/applications/") + kAppId + QStringLiteral(".desktop"),
           QStringLiteral("./usr/share/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg"),
           QStringLiteral("./usr/share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"),
           QStringLiteral("./usr/share/tamso/package-managed"),
           QStringLiteral("./usr/share/tamso/kwin/windows.js")};
    for (int side : kIconSizes)
        expected << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/").arg(side) + kAppId + QStringLiteral(".png");
    for (const QString &path : expected)
        EXPECT_TRUE(contents.output.contains(u' ' + path + u'\n')) << path.toStdString();

    // The dependencies come from the libraries the executable and the media module link.
    const ToolRun depends = run(dpkgDeb, {QStringLiteral("-f"), package, QStringLiteral("Depends")});
    ASSERT_EQ(depends.exitCode, 0) << depends.output.toStdString();
    for (const char *library :
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6keychain1", "libxcb1", "libqt6multimedia6"})
        EXPECT_TRUE(depends.output.contains(QLatin1String(library)))
            << library << " in " << depends.output.toStdString();

    // Unpacked, its entry starts the packaged executable, and that copy says its updates come from
    // the package manager.
    const QString root = temp.filePath(QStringLiteral("root"));
    ASSERT_EQ(run(dpkgDeb, {QStringLiteral("-x"), package, root}).exitCode, 0);
    const std::optional<DesktopEntry> entry
        = readEntry(root + QStringLiteral("/usr/share/applications/") + kAppId + QStringLiteral(".desktop"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->launchArguments(), std::optional<QStringList>(QStringList {QStringLiteral("/usr/bin/tamso")}));
    EXPECT_TRUE(InstallOrigin::isManagedByPackageManager(root + QStringLiteral("/usr/bin/tamso")));
}

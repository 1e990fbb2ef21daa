// Renders every screen state of the application from a fixed profile to PNG files, for reviewing the
// look without clicking through the app: tamso-gallery <output-folder> [--scale 1|2] [--only TEXT].

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryFile>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <optional>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "VirtualAnimationDriver.h"

namespace {

// Light compression: the pictures are for looking at, and the strongest setting costs most of the run.
constexpr int kPngQuality = 70;

struct Options
{
    QString folder;
    // None: both, the second by a child process, since a process has one pixel ratio.
    std::optional<int> scale;
    QString only;
    bool list = false;
};

QtMessageHandler standardMessageHandler = nullptr;

// The offscreen platform says this of every window it shows; it would bury the warnings that matter.
void quietOffscreenNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    standardMessageHandler(type, context, message);
}

void printUsage()
{
    std::fputs("usage: tamso-gallery <output-folder> [--scale 1|2] [--only TEXT]\n"
               "       tamso-gallery --list\n"
               "Writes one PNG per screen state (name.png at 1x, name@2x.png at 2x); --only keeps\n"
               "the shots whose names contain TEXT.\n",
               stderr);
}

std::optional<Options> parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (argument == QLatin1String("--scale") && hasValue) {
            const QString value = QString::fromLocal8Bit(argv[++i]);
            if (value != QLatin1String("1") && value != QLatin1String("2"))
                return std::nullopt;
            options.scale = value.toInt();
        } else if (argument == QLatin1String("--only") && hasValue) {
            options.only = QString::fromLocal8Bit(argv[++i]);
        } else if (argument == QLatin1String("--list")) {
            options.list = true;
        } else if (!argument.startsWith(QLatin1Char('-')) && options.folder.isEmpty()) {
            options.folder = argument;
        } else {
            return std::nullopt;
        }
    }
    if (options.folder.isEmpty() && !options.list)
        return std::nullopt;
    return options;
}

// A screen large enough for the biggest sheet, at the wanted pixel ratio, on the offscreen platform.
std::unique_ptr<QTemporaryFile> offscreenScreen(int scale)
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tamso-gallery-XXXXXX.json"));
    if (!file->open())
        return nullptr;
    file->write(QStringLiteral(R"({"screens": [{"name": "gallery", "x": 0, "y": 0, "width": 1920, "height": 1200,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": %1}]})")
                    .arg(scale)
                    .toUtf8());
    file->close();
    return file;
}

bool renderShot(const Shot &shot, const QString &folder, int scale, VirtualAnimationDriver &animations)
{
    GalleryFixture fixture(animations);
    if (!fixture.isValid()) {
        std::fprintf(stderr, "%s: no private folder for the profile\n", qPrintable(shot.name));
        return false;
    }
    if (shot.setUp)
        shot.setUp(fixture);
    std::unique_ptr<QWidget> widget(shot.make(fixture));
    if (!widget) {
        std::fprintf(stderr, "%s: the state could not be reached\n", qPrintable(shot.name));
        return false;
    }
    widget->resize(shot.size.isEmpty() ? widget->sizeHint() : shot.size);
    // Shown as far as the widget can tell, but never painted until the grab: frames in between
    // would only cost time.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->setUpdatesEnabled(false);
    widget->show();
    fixture.runPending();
    if (shot.shown)
        shot.shown(widget.get(), fixture);
    fixture.advance(shot.settle);

    widget->setUpdatesEnabled(true);
    const QImage image = widget->grab().toImage();
    const QString file
        = QDir(folder).filePath(shot.name + (scale == 2 ? QStringLiteral("@2x") : QString()) + QStringLiteral(".png"));
    if (image.isNull() || !image.save(file, "PNG", kPngQuality)) {
        std::fprintf(stderr, "%s: could not write %s\n", qPrintable(shot.name), qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        printUsage();
        return 2;
    }
    const int scale = options->scale.value_or(1);
    const std::unique_ptr<QTemporaryFile> screen = offscreenScreen(scale);
    if (!screen) {
        std::fputs("tamso-gallery: cannot write the offscreen screen's settings\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + QFile::encodeName(screen->fileName()));
    // The pixel ratio comes from the screen alone, not from the caller's desktop settings.
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"})
        qunsetenv(name);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    standardMessageHandler = qInstallMessageHandler(quietOffscreenNotices);
    QApplication app(argc, argv);

    const Gallery gallery = Gallery::all();
    if (options->list) {
        for (const Shot &shot : gallery.shots())
            std::printf("%s\n", qPrintable(shot.name));
        return 0;
    }
    if (!QDir().mkpath(options->folder)) {
        std::fprintf(stderr, "tamso-gallery: cannot create %s\n", qPrintable(options->folder));
        return 1;
    }

    // Both scales: the 2x pictures come from a second process, at the same time.
    QProcess twice;
    if (!options->scale) {
        QStringList arguments {options->folder, QStringLiteral("--scale"), QStringLiteral("2")};
        if (!options->only.isEmpty())
            arguments << QStringLiteral("--only") << options->only;
        twice.setProcessChannelMode(QProcess::ForwardedChannels);
        twice.start(QCoreApplication::applicationFilePath(), arguments);
    }

    registerFonts();
    VirtualAnimationDriver animations;
    animations.install();
    int written = 0;
    int failed = 0;
    for (const Shot &shot : gallery.shots()) {
        if (!options->only.isEmpty() && !shot.name.contains(options->only))
            continue;
        if (renderShot(shot, options->folder, scale, animations))
            ++written;
        else
            ++failed;
    }
    std::printf("tamso-gallery: %d pictures at %dx in %s\n", written, scale, qPrintable(options->folder));

    if (!options->scale) {
        const bool finished = twice.waitForFinished(-1);
        if (!finished || twice.exitStatus() != QProcess::NormalExit || twice.exitCode() != 0) {
            std::fputs("tamso-gallery: the 2x pictures failed\n", stderr);
            return 1;
        }
    }
    return failed == 0 ? 0 : 1;
}

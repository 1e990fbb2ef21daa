// Renders every screen state of the application from a fixed profile to PNG files, for reviewing the
// look without clicking through the app: tamso-gallery <output-folder> [--scale 1|2] [--only TEXT].
// With --live NAME it shows one state on the real display with time running instead, and reports the
// CPU time the process spends on it at rest; with --shield-latency it times shields coming up.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "ShieldWindowRecorder.h"
#include "TamsoMac/Components/PaintingThreads.h"
#include "TamsoMac/Core/ShieldWindowManager.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "TamsoMac/Views/Shield/ShieldOverlayWindow.h"
#include "VirtualAnimationDriver.h"
#include "platform/linux/ShieldWindowSupport.h"
#include "platform/linux/XcbConnection.h"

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
    // The state shown live, and the seconds counted after three to settle.
    QString live;
    int seconds = 60;
    // How many shields to time.
    int shieldTrials = 0;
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
               "       tamso-gallery --live NAME [--seconds N]\n"
               "       tamso-gallery --shield-latency TRIALS\n"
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
        } else if (argument == QLatin1String("--live") && hasValue) {
            options.live = QString::fromLocal8Bit(argv[++i]);
        } else if (argument == QLatin1String("--seconds") && hasValue) {
            options.seconds = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
        } else if (argument == QLatin1String("--shield-latency") && hasValue) {
            options.shieldTrials = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
        } else if (!argument.startsWith(QLatin1Char('-')) && options.folder.isEmpty()) {
            options.folder = argument;
        } else {
            return std::nullopt;
        }
    }
    if (options.folder.isEmpty() && !options.list && options.live.isEmpty() && options.shieldTrials == 0)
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

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Virtual time that follows the real one: the fixture's clock, scheduler and Qt's animations are
// moved on in frame-sized steps as real time passes, so everything animates as in the app.
class RealTimeDriver
{
public:
    explicit RealTimeDriver(GalleryFixture &fixture)
        : m_fixture(fixture)
    {
        m_real.start();
        m_pulse.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_pulse, &QTimer::timeout, &m_pulse, [this] {
            const qint64 due = (m_real.elapsed() - m_driven) / kStepMs * kStepMs;
            if (due <= 0)
                return;
            m_driven += due;
            m_fixture.advance(std::chrono::milliseconds(due));
        });
        m_pulse.start(kStepMs);
    }

    // Runs for that long in real time.
    static void wait(std::chrono::milliseconds duration)
    {
        QEventLoop loop;
        QTimer::singleShot(duration, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    static constexpr qint64 kStepMs = 16;
    GalleryFixture &m_fixture;
    QElapsedTimer m_real;
    qint64 m_driven = 0;
    QTimer m_pulse;
};

int runLive(const Shot &shot, int seconds, VirtualAnimationDriver &animations)
{
    GalleryFixture fixture(animations);
    if (!fixture.isValid())
        return 1;
    if (shot.setUp)
        shot.setUp(fixture);
    std::unique_ptr<QWidget> widget(shot.make(fixture));
    if (!widget) {
        std::fprintf(stderr, "%s: the state could not be reached\n", qPrintable(shot.name));
        return 1;
    }
    widget->resize(shot.size.isEmpty() ? widget->sizeHint() : shot.size);
    widget->show();
    fixture.runPending();
    if (shot.shown)
        shot.shown(widget.get(), fixture);
    fixture.advance(shot.settle);
    RealTimeDriver driver(fixture);
    RealTimeDriver::wait(std::chrono::seconds(3));
    const double before = processCpuSeconds();
    RealTimeDriver::wait(std::chrono::seconds(seconds));
    const double used = processCpuSeconds() - before;
    std::printf("%-40s cpu %6.2f %% of one core   resident %6.1f MiB\n", qPrintable(shot.name), 100.0 * used / seconds,
                residentMiB());
    return 0;
}

// From the blocked app's activation to the shield on screen: the shield's window made (or taken back
// from the last shield, as the app does) with its card, shown and exposed with its first frame
// painted, over and over.
int runShieldLatency(int trials, VirtualAnimationDriver &animations)
{
    GalleryFixture fixture(animations);
    if (!fixture.isValid())
        return 1;
    fixture.startSoftSession();
    // The shield's window as the app makes it on this desktop.
    fixture.sandbox().platform().shieldDisplay.setShowsTranslucentWindows(
        ShieldWindowSupport::compositingManagerRunning(XcbConnection::shared()));
    ShieldWindowManager *manager = ShieldWindowManager::shared();
    std::optional<ShieldContent> content;
    {
        ShieldWindowRecorder recorder(manager);
        fixture.sandbox().platform().workspace.activate(fixture.runningApp(GalleryFixture::telegram));
        fixture.runPending();
        if (recorder.current())
            content = recorder.current()->content;
        manager->setWindowFactory({});
    }
    if (!content)
        return 1;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ShieldWindowKeeper keeper;
    QList<double> times;
    QList<double> cpu;
    for (int i = 0; i < trials; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = processCpuSeconds();
        auto window = std::make_unique<ShieldOverlayWindow>(*content, screen, ShieldWindowManager::Action(),
                                                            ShieldWindowManager::Action(), &keeper);
        const ShieldOverlayView *view = window->view();
        while (!view->windowHandle() || !view->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        times.append(double(timer.nsecsElapsed()) / 1e6);
        cpu.append(1000.0 * (processCpuSeconds() - cpuBefore));
        window.reset();
        RealTimeDriver::wait(std::chrono::milliseconds(100));
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    // The process's own work for each shield, which a busy machine does not stretch.
    std::printf("shield cpu until on screen (ms, %d trials) min %6.1f   median %6.1f   max %6.1f\n", trials,
                cpu.first(), cpu.at(cpu.size() / 2), cpu.last());
    std::printf("shield on screen after (ms, %d trials)     min %6.1f   median %6.1f   max %6.1f\n", trials,
                times.first(), times.at(times.size() / 2), times.last());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        printUsage();
        return 2;
    }
    if (!options->live.isEmpty() || options->shieldTrials > 0) {
        // On the real display, at its own pixel ratio.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QApplication app(argc, argv);
        PaintingThreads::keepLargeFillsOnOneThread();
        registerFonts();
        VirtualAnimationDriver animations;
        animations.install();
        if (options->shieldTrials > 0)
            return runShieldLatency(options->shieldTrials, animations);
        const Gallery gallery = Gallery::all();
        for (const Shot &shot : gallery.shots()) {
            if (shot.name == options->live)
                return runLive(shot, options->seconds, animations);
        }
        std::fprintf(stderr, "tamso-gallery: no shot named %s\n", qPrintable(options->live));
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
    PaintingThreads::keepLargeFillsOnOneThread();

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
        // The shots above run the event loop, so the 2x process may have ended, and been reaped, already;
        // waitForFinished() would then answer false for a process that did its work.
        if (twice.state() != QProcess::NotRunning)
            twice.waitForFinished(-1);
        if (twice.state() != QProcess::NotRunning || twice.error() == QProcess::FailedToStart
            || twice.exitStatus() != QProcess::NormalExit || twice.exitCode() != 0) {
            std::fputs("tamso-gallery: the 2x pictures failed\n", stderr);
            return 1;
        }
    }
    return failed == 0 ? 0 : 1;
}

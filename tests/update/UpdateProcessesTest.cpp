// Updates across real processes: the build tree installed by `cmake --install`, an updating process
// (this program again, see UpdateHelperProcess.cpp) killed at each step, and then the installed
// executable itself started, as a menu entry or the watchdog would start it. Waits are real and bounded.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "TestEnvironment.h"
#include "platform/DownloadFolder.h"
#include "platform/InstallTree.h"
#include "platform/SingleInstance.h"

using namespace std::chrono_literals;

namespace {

const QString kBinaryDir = QStringLiteral(TAMSO_BINARY_DIR);
const QString kRetired = QStringLiteral("lib/tamso/retired.so");
const QByteArray kMarkName = "tamso-test-version";

struct ToolRun
{
    bool killed = false;
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString &program, const QStringList &arguments, const QProcessEnvironment &extra = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(300'000))
        return {false, -1, QStringLiteral("no end within the time: ") + program};
    return {process.exitStatus() == QProcess::CrashExit, process.exitCode(), QString::fromUtf8(process.readAll())};
}

// The updating process.
ToolRun helper(const QStringList &arguments, const QProcessEnvironment &extra = {})
{
    return run(QCoreApplication::applicationFilePath(), QStringList {QStringLiteral(TAMSO_TEST_SUBPROGRAM)} + arguments,
               extra);
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool appendTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

QStringList leftovers(const QString &prefix)
{
    return QDir(prefix).entryList({QStringLiteral(".tamso-update-*")}, QDir::Dirs | QDir::Hidden);
}

} // namespace

class UpdateProcesses : public TamsoTest
{
protected:
    // The build tree installed once, then made into an old and a new version: each file of the list
    // ends with a mark of its version (an executable runs with bytes after its end), each folder holds
    // one. The old version also had a module that the new one retired.
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<QTemporaryDir>();
        const QString installed = s_root->filePath(QStringLiteral("installed"));
        const ToolRun install = run(QStringLiteral(TAMSO_CMAKE_COMMAND),
                                    {QStringLiteral("--install"), kBinaryDir, QStringLiteral("--prefix"), installed});
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
        s_newList = contentsOf(installed + u'/' + InstallTree::manifestPath);
        s_entries = QString::fromUtf8(s_newList).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_TRUE(s_entries.contains(QStringLiteral("bin/tamso")));
        s_oldList = s_newList + kRetired.toUtf8() + '\n';
        for (const char *version : {"old", "new"}) {
            const QString root = s_root->filePath(QLatin1String(version));
            ASSERT_EQ(run(QStringLiteral("cp"), {QStringLiteral("-a"), installed, root}).exitCode, 0);
            for (const QString &entry : std::as_const(s_entries)) {
                const QString path = root + u'/' + entry;
                if (entry == InstallTree::manifestPath)
                    continue;
                const QByteArray mark = "\n#" + kMarkName + ' ' + version + '\n';
                ASSERT_TRUE(QFileInfo(path).isDir() ? appendTo(path + u'/' + QLatin1String(kMarkName), mark)
                                                    : appendTo(path, mark))
                    << path.toStdString();
            }
        }
        const QString oldRoot = s_root->filePath(QStringLiteral("old"));
        QFile list(oldRoot + u'/' + InstallTree::manifestPath);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write(s_oldList);
        list.close();
        ASSERT_TRUE(appendTo(oldRoot + u'/' + kRetired, "\n#" + kMarkName + " old\n"));
    }

    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override
    {
        TamsoTest::SetUp();
        ASSERT_TRUE(s_root && !s_entries.isEmpty()) << "the build tree could not be installed";
    }

    void TearDown() override
    {
        stopApp();
        TamsoTest::TearDown();
    }

    // A case of its own: the old version installed, and the new one staged beside it, both made of
    // links to the versions above (nothing of an install is ever written in place).
    void prepare(const QString &name)
    {
        m_prefix = tempPath() + u'/' + name + QStringLiteral("/opt/tamso");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_prefix).absolutePath()));
        ASSERT_EQ(run(QStringLiteral("cp"), {QStringLiteral("-al"), s_root->filePath(QStringLiteral("old")), m_prefix})
                      .exitCode,
                  0);
        ASSERT_EQ(InstallTree::inspect(executable()).kind(), InstallTree::Kind::userOwned);
    }
    void stage()
    {
        QString error;
        const std::optional<QString> staging = InstallTree::inspect(executable()).makeStagingFolder(&error);
        ASSERT_TRUE(staging) << error.toStdString();
        m_staging = *staging;
        ASSERT_EQ(
            run(QStringLiteral("cp"),
                {QStringLiteral("-al"), s_root->filePath(QStringLiteral("new")) + QStringLiteral("/."), m_staging})
                .exitCode,
            0);
    }

    QString executable() const { return m_prefix + QStringLiteral("/bin/tamso"); }

    // Which version each piece of the install is: "old", "new", or "<missing>".
    QStringList versions() const
    {
        QStringList found;
        for (const QString &entry : s_entries + QStringList {kRetired}) {
            const QString path = m_prefix + u'/' + entry;
            const QFileInfo info(path);
            QByteArray text;
            if (entry == InstallTree::manifestPath) {
                text = contentsOf(path);
                found << (text == s_oldList       ? QStringLiteral("old")
                              : text == s_newList ? QStringLiteral("new")
                                                  : QStringLiteral("?"));
                continue;
            }
            if (!info.exists() && !info.isSymLink()) {
                found << QStringLiteral("<missing>");
                continue;
            }
            text = contentsOf(info.isDir() ? path + u'/' + QLatin1String(kMarkName) : path).right(32);
            found << (text.endsWith("#" + kMarkName + " old\n")       ? QStringLiteral("old")
                          : text.endsWith("#" + kMarkName + " new\n") ? QStringLiteral("new")
                                                                      : QStringLiteral("?"));
        }
        return found;
    }
    static QStringList wholly(const char *version)
    {
        QStringList expected(s_entries.size(), QLatin1String(version));
        expected << (QByteArray(version) == "old" ? QStringLiteral("old") : QStringLiteral("<missing>"));
        return expected;
    }

    // Starts the installed executable (or the given one) as the desktop would, and waits until it has
    // come far enough to listen for a second start: past its recovery of cut-short updates.
    void startApp(const QString &program, const QProcessEnvironment &extra = {})
    {
        const QString socket = SingleInstance::socketPath(SingleInstance::application());
        QFile::remove(socket);
        m_app = std::make_unique<QProcess>();
        // Offscreen, as this program is, and off the test display that other programs take turns on.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(extra);
        m_app->setProcessEnvironment(environment);
        const QString output = tempPath() + QStringLiteral("/app-output.txt");
        m_app->setProcessChannelMode(QProcess::MergedChannels);
        m_app->setStandardOutputFile(output);
        m_app->start(program, QStringList());
        ASSERT_TRUE(m_app->waitForStarted(30'000)) << program.toStdString() << " does not start";
        ASSERT_TRUE(waitFor([&] { return QFile::exists(socket) || m_app->state() == QProcess::NotRunning; }, 60s));
        ASSERT_EQ(m_app->state(), QProcess::Running)
            << "the app ended at its start (" << m_app->exitCode() << "): " << contentsOf(output).toStdString();
    }
    // Its end is not what these cases look at; killed, it takes no time over it (a sanitizer build
    // checks all its memory on a normal exit, seconds each time).
    void stopApp()
    {
        if (m_app && m_app->state() != QProcess::NotRunning) {
            m_app->kill();
            m_app->waitForFinished(30'000);
        }
        m_app.reset();
    }

    static inline std::unique_ptr<QTemporaryDir> s_root;
    static inline QStringList s_entries;
    static inline QByteArray s_oldList;
    static inline QByteArray s_newList;
    QString m_prefix;
    QString m_staging;
    std::unique_ptr<QProcess> m_app;
};

TEST_F(UpdateProcesses, AfterAKillAtAnyStepOfASwapTheInstalledAppStartsAsOneWholeVersion)
{
    int endedOld = 0;
    int endedNew = 0;
    for (int step = 0;; ++step) {
        SCOPED_TRACE(testing::Message() << "killed before step " << step);
        ASSERT_LT(step, 200);
        ASSERT_NO_FATAL_FAILURE(prepare(QStringLiteral("case-%1").arg(step)));
        ASSERT_NO_FATAL_FAILURE(stage());
        const ToolRun swap
            = helper({QStringLiteral("swap"), executable(), m_staging, QString::number(step), QString()});
        ASSERT_TRUE(swap.killed || swap.exitCode == 0) << swap.output.toStdString();
        // The moment of the kill: whatever starts the app finds an executable.
        EXPECT_TRUE(QFileInfo(executable()).isExecutable());

        ASSERT_NO_FATAL_FAILURE(startApp(executable()));
        EXPECT_EQ(leftovers(m_prefix), QStringList()) << "the start finished or undid the swap";
        stopApp();
        const QStringList found = versions();
        if (!swap.killed) {
            EXPECT_EQ(found, wholly("new"));
            break;
        }
        EXPECT_TRUE(found == wholly("old") || found == wholly("new")) << found.join(u' ').toStdString();
        (found == wholly("old") ? endedOld : endedNew)++;
        QDir(tempPath() + QStringLiteral("/case-%1").arg(step)).removeRecursively();
    }
    EXPECT_GT(endedOld, 0);
    EXPECT_GT(endedNew, 0) << "a kill after the executable went in keeps the new version";
}

TEST_F(UpdateProcesses, AnUndoThatFailsInTheUpdaterIsFinishedByTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(prepare(QStringLiteral("case")));
    ASSERT_NO_FATAL_FAILURE(stage());
    const QString stuck = QStringLiteral("share/tamso/TamsoMac_TamsoMac.bundle");
    const ToolRun swap = helper({QStringLiteral("swap"), executable(), m_staging, QStringLiteral("-1"), stuck});
    EXPECT_EQ(swap.exitCode, 1) << swap.output.toStdString();
    EXPECT_TRUE(swap.output.contains(QStringLiteral("TamsoMac: a failed update could not be undone (%1: %2); its files "
                                                    "stay in %3 until the next start puts the old version back")
                                         .arg(stuck, QString::fromLocal8Bit(std::strerror(EACCES)), m_staging)))
        << swap.output.toStdString();
    EXPECT_EQ(leftovers(m_prefix).size(), 1);
    EXPECT_TRUE(InstallTree::holdsUnfinishedSwap(m_staging));
    EXPECT_NE(versions(), wholly("old"));

    ASSERT_NO_FATAL_FAILURE(startApp(executable()));
    stopApp();
    EXPECT_EQ(leftovers(m_prefix), QStringList());
    EXPECT_EQ(versions(), wholly("old"));
}

TEST_F(UpdateProcesses, AnAppRunningThroughTheSwapRestartsTheNewExecutable)
{
    ASSERT_NO_FATAL_FAILURE(prepare(QStringLiteral("case")));
    ASSERT_NO_FATAL_FAILURE(startApp(executable()));
    // Staged only now: the app's start removes a staging folder that holds no swap.
    ASSERT_NO_FATAL_FAILURE(stage());
    const ToolRun swap = helper({QStringLiteral("swap"), executable(), m_staging, QStringLiteral("-1"), QString()});
    ASSERT_EQ(swap.exitCode, 0) << swap.output.toStdString();
    // What the app restarts after an update is the path its own running file had, which the kernel
    // marks as replaced; moved aside instead, it would name the old copy in the staging folder.
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(m_app->processId())),
              executable() + QStringLiteral(" (deleted)"));
    stopApp();
    EXPECT_EQ(versions(), wholly("new"));
}

TEST_F(UpdateProcesses, AKilledDownloadIsClearedAtTheNextStartAndNothingElseIs)
{
    const QString temporary = tempPath() + QStringLiteral("/tmp");
    const QString elsewhere = tempPath() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(temporary));
    ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/folder")));
    ASSERT_TRUE(appendTo(elsewhere + QStringLiteral("/folder/keep"), "keep"));
    ASSERT_TRUE(appendTo(elsewhere + QStringLiteral("/keep"), "keep"));
    const QString ours = temporary + u'/' + DownloadFolder::namePrefix;
    // Named like ours, but a link, a file, someone else's folder; and a folder of ours with a link inside.
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/folder"), ours + QStringLiteral("link")));
    ASSERT_TRUE(appendTo(ours + QStringLiteral("file"), "someone's"));
    ASSERT_TRUE(QDir().mkpath(temporary + QStringLiteral("/tamso-other")));
    ASSERT_TRUE(QDir().mkpath(ours + QStringLiteral("withlink")));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/keep"), ours + QStringLiteral("withlink/link")));
    QStringList kept = {DownloadFolder::namePrefix + QStringLiteral("file"),
                        DownloadFolder::namePrefix + QStringLiteral("link"), QStringLiteral("tamso-other")};
    if (::geteuid() == 0) {
        ASSERT_TRUE(QDir().mkpath(ours + QStringLiteral("nobody")));
        ASSERT_EQ(::chown(QFile::encodeName(ours + QStringLiteral("nobody")).constData(), 65534, 65534), 0);
        kept << DownloadFolder::namePrefix + QStringLiteral("nobody");
    }
    // A download that runs now, in another process of ours.
    const DownloadFolder running(temporary);
    ASSERT_TRUE(running.isValid());
    kept << QFileInfo(running.path()).fileName();
    kept.sort();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TMPDIR"), temporary);

    // A copy the user owns, for the updater to download into.
    ASSERT_NO_FATAL_FAILURE(prepare(QStringLiteral("case")));
    const ToolRun download = helper({QStringLiteral("download"), executable()}, environment);
    ASSERT_TRUE(download.killed) << download.exitCode << ' ' << download.output.toStdString();
    QStringList left = QDir(temporary).entryList({DownloadFolder::namePrefix + u'*'}, QDir::Dirs | QDir::NoSymLinks);
    left.removeAll(DownloadFolder::namePrefix + QStringLiteral("withlink"));
    left.removeAll(DownloadFolder::namePrefix + QStringLiteral("nobody"));
    left.removeAll(QFileInfo(running.path()).fileName());
    ASSERT_EQ(left.size(), 1) << "the download's own folder";
    EXPECT_GT(QFileInfo(temporary + u'/' + left.first() + QStringLiteral("/update.tar.gz")).size(), 0);

    ASSERT_NO_FATAL_FAILURE(startApp(kBinaryDir + QStringLiteral("/tamso"), environment));
    stopApp();
    QStringList after
        = QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    after.sort();
    EXPECT_EQ(after, kept);
    EXPECT_EQ(contentsOf(elsewhere + QStringLiteral("/folder/keep")), "keep");
    EXPECT_EQ(contentsOf(elsewhere + QStringLiteral("/keep")), "keep");
}

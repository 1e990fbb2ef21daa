#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include "TestEnvironment.h"
#include "platform/InstallTree.h"

namespace {

void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const char *const kBundle = "share/tamso/TamsoMac_TamsoMac.bundle";
const char *const kExtension = "share/gnome-shell/extensions/tamso@tamso.app";

// What each version lists; the old one had a module that the new one retired, the new one adds the
// metadata and an extension.
const QByteArray kOldList = "share/tamso/TamsoMac_TamsoMac.bundle\nlib/tamso/tamso-media.so\nlib/tamso/retired.so\n"
                            "share/applications/com.tamso.mac.desktop\nshare/tamso/install-manifest\nbin/tamso\n";
const QByteArray kNewList = "share/tamso/TamsoMac_TamsoMac.bundle\nlib/tamso/tamso-media.so\n"
                            "share/applications/com.tamso.mac.desktop\nshare/metainfo/com.tamso.mac.metainfo.xml\n"
                            "share/gnome-shell/extensions/tamso@tamso.app\nshare/tamso/install-manifest\nbin/tamso\n";

// A version's files under root: each says which version it is.
void writeVersion(const QString &root, const QByteArray &version)
{
    const bool isNew = version == "new";
    writeFile(root + QStringLiteral("/bin/tamso"), version, true);
    writeFile(root + QStringLiteral("/lib/tamso/tamso-media.so"), version);
    writeFile(root + QLatin1Char('/') + QLatin1String(kBundle) + QStringLiteral("/strings.json"), version);
    writeFile(root + QStringLiteral("/share/applications/com.tamso.mac.desktop"), version);
    writeFile(root + QStringLiteral("/share/tamso/install-manifest"), isNew ? kNewList : kOldList);
    if (isNew) {
        writeFile(root + QStringLiteral("/share/metainfo/com.tamso.mac.metainfo.xml"), version);
        writeFile(root + QLatin1Char('/') + QLatin1String(kExtension) + QStringLiteral("/extension.js"), version);
    } else {
        writeFile(root + QStringLiteral("/lib/tamso/retired.so"), version);
    }
}

} // namespace

// The swap of an installed copy by the self-updater, and what the next start makes of one cut short.
class InstallSwapTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        m_prefix = tempPath() + QStringLiteral("/opt/tamso");
        writeVersion(m_prefix, "old");
    }

    void TearDown() override
    {
        InstallTree::setStepHookForTesting({});
        TamsoTest::TearDown();
    }

    QString path(const QString &relative) const { return m_prefix + QLatin1Char('/') + relative; }
    QString executable() const { return path(QStringLiteral("bin/tamso")); }

    // A staged new version beside the install.
    QString stage()
    {
        QString error;
        const std::optional<QString> staging = InstallTree::inspect(executable()).makeStagingFolder(&error);
        EXPECT_TRUE(staging) << error.toStdString();
        writeVersion(staging.value_or(QString()), "new");
        return staging.value_or(QString());
    }

    // Which version each piece holds: "old", "new" or "<missing>".
    QStringList versions() const
    {
        QStringList found;
        for (const char *file :
             {"bin/tamso", "lib/tamso/tamso-media.so", "share/tamso/TamsoMac_TamsoMac.bundle/strings.json",
              "share/applications/com.tamso.mac.desktop", "share/metainfo/com.tamso.mac.metainfo.xml",
              "share/gnome-shell/extensions/tamso@tamso.app/extension.js", "lib/tamso/retired.so"})
            found << QString::fromUtf8(readFile(path(QLatin1String(file))));
        const QByteArray list = readFile(path(InstallTree::manifestPath));
        found << (list == kOldList       ? QStringLiteral("old")
                      : list == kNewList ? QStringLiteral("new")
                                         : QStringLiteral("?"));
        return found;
    }
    static QStringList allOld()
    {
        return {QStringLiteral("old"),       QStringLiteral("old"),       QStringLiteral("old"), QStringLiteral("old"),
                QStringLiteral("<missing>"), QStringLiteral("<missing>"), QStringLiteral("old"), QStringLiteral("old")};
    }
    static QStringList allNew()
    {
        return {QStringLiteral("new"), QStringLiteral("new"), QStringLiteral("new"),       QStringLiteral("new"),
                QStringLiteral("new"), QStringLiteral("new"), QStringLiteral("<missing>"), QStringLiteral("new")};
    }

    QStringList leftovers() const
    {
        return QDir(m_prefix).entryList({QStringLiteral(".tamso-update-*")}, QDir::Dirs | QDir::Hidden);
    }

    // Back to the old version alone.
    void reset()
    {
        for (const QString &name : leftovers())
            QDir(path(name)).removeRecursively();
        QDir(path(QStringLiteral("share/metainfo"))).removeRecursively();
        QDir(path(QStringLiteral("share/gnome-shell"))).removeRecursively();
        QDir(path(QLatin1String(kBundle))).removeRecursively();
        writeVersion(m_prefix, "old");
    }

    QString m_prefix;
};

TEST_F(InstallSwapTest, EveryListedPieceIsReplacedTheExecutableLastAndRetiredOnesGo)
{
    const InstallTree tree = InstallTree::inspect(executable());
    ASSERT_EQ(tree.kind(), InstallTree::Kind::userOwned);
    const QString staged = stage();
    EXPECT_EQ(tree.piecesOf(staged),
              QStringList({QLatin1String(kBundle), QStringLiteral("lib/tamso/tamso-media.so"),
                           QStringLiteral("share/applications/com.tamso.mac.desktop"),
                           QStringLiteral("share/metainfo/com.tamso.mac.metainfo.xml"), QLatin1String(kExtension),
                           QStringLiteral("share/tamso/install-manifest"), QStringLiteral("lib/tamso/retired.so"),
                           QStringLiteral("bin/tamso")}));

    ASSERT_EQ(tree.swapIn(staged), std::nullopt);
    EXPECT_EQ(versions(), allNew());
    EXPECT_TRUE(QFileInfo(executable()).isExecutable());
    EXPECT_FALSE(InstallTree::holdsUnfinishedSwap(staged)) << "a finished swap has no journal";
    // The old version is whole in the staging folder until it goes with it.
    EXPECT_EQ(readFile(staged + QStringLiteral("/old/bin/tamso")), "old");
    EXPECT_EQ(readFile(staged + QStringLiteral("/old/lib/tamso/retired.so")), "old");
}

TEST_F(InstallSwapTest, ASwapStoppedAtAnyStepIsWholeAgainAtTheNextStart)
{
    // Folders are exchanged in one step where the file system can, else moved aside and in.
    for (const bool exchange : {true, false}) {
        for (int stopAt = 0;; ++stopAt) {
            SCOPED_TRACE(testing::Message() << (exchange ? "exchange" : "aside and in") << ", stopped at " << stopAt);
            ASSERT_LT(stopAt, 100);
            reset();
            const QString staged = stage();
            bool executableIn = false;
            InstallTree::setStepHookForTesting([&](const InstallTree::Step &step) {
                if (step.index >= stopAt)
                    return InstallTree::stopHere;
                executableIn = executableIn
                    || (step.piece == QLatin1String("bin/tamso") && step.kind == InstallTree::Step::Kind::rename);
                return !exchange && step.kind == InstallTree::Step::Kind::exchange ? EINVAL : 0;
            });
            const std::optional<QString> failure = InstallTree::inspect(executable()).swapIn(staged);
            InstallTree::setStepHookForTesting({});
            if (!failure) {
                EXPECT_EQ(versions(), allNew());
                break;
            }
            EXPECT_EQ(*failure, QStringLiteral("interrupted"));
            EXPECT_TRUE(QFileInfo(executable()).isExecutable()) << "the executable is never missing";

            EXPECT_EQ(InstallTree::recoverInterruptedUpdates(executable()), 1);
            // Only once the new executable is in place does the next start run the new version.
            EXPECT_EQ(versions(), executableIn ? allNew() : allOld());
            EXPECT_TRUE(leftovers().isEmpty());
            EXPECT_EQ(InstallTree::inspect(executable()).kind(), InstallTree::Kind::userOwned)
                << "the updater finds its install again";
        }
    }
}

TEST_F(InstallSwapTest, AnUndoStepThatFailsKeepsTheJournalAndTheOldFilesForTheNextStart)
{
    // A piece that cannot be put back, in the updating process itself (a step of the swap failed) or at
    // the next start (the swap was cut short before the executable went in).
    struct Case
    {
        const char *name;
        const char *stuck;
        bool atStart;
    };
    const Case cases[] = {
        {"a folder exchanged, undone by the updater", kBundle, false},
        {"a file replaced, undone by the updater", "lib/tamso/tamso-media.so", false},
        {"a new folder, undone at the start", kExtension, true},
        {"a retired file, undone at the start", "lib/tamso/retired.so", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const QString staged = stage();
        const QString stuck = QLatin1String(c.stuck);
        InstallTree::setStepHookForTesting([&](const InstallTree::Step &step) {
            if (step.piece == QLatin1String("bin/tamso") && step.kind == InstallTree::Step::Kind::rename)
                return c.atStart ? InstallTree::stopHere : EIO;
            return step.undo && step.piece == stuck ? EACCES : 0;
        });
        const std::optional<QString> failure = InstallTree::inspect(executable()).swapIn(staged);
        ASSERT_TRUE(failure.has_value());
        if (c.atStart)
            EXPECT_EQ(InstallTree::recoverInterruptedUpdates(executable()), 0);
        else
            EXPECT_TRUE(failure->endsWith(QLatin1String("could not be put back until the next start")))
                << failure->toStdString();
        EXPECT_TRUE(InstallTree::holdsUnfinishedSwap(staged));
        EXPECT_EQ(leftovers().size(), 1);
        const QString kept = c.atStart
            ? QStringLiteral("TamsoMac: an interrupted update could not be undone (%1: %2); its files stay in %3 for "
                             "the next start")
            : QStringLiteral("TamsoMac: a failed update could not be undone (%1: %2); its files stay in %3 until the "
                             "next start puts the old version back");
        EXPECT_TRUE(logged(kept.arg(stuck, QString::fromLocal8Bit(std::strerror(EACCES)), staged)))
            << logLines().join(u'\n').toStdString();
        EXPECT_NE(versions(), allOld());
        EXPECT_TRUE(QFileInfo(executable()).isExecutable());

        // The next start, where the step works again, puts the old version back whole.
        InstallTree::setStepHookForTesting({});
        EXPECT_EQ(InstallTree::recoverInterruptedUpdates(executable()), 1);
        EXPECT_EQ(versions(), allOld());
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

TEST_F(InstallSwapTest, AFailedStepIsUndoneAtOnce)
{
    const QString staged = stage();
    InstallTree::setStepHookForTesting([](const InstallTree::Step &step) {
        return step.piece == QLatin1String("bin/tamso") && step.kind == InstallTree::Step::Kind::rename ? ENOSPC : 0;
    });
    const std::optional<QString> failure = InstallTree::inspect(executable()).swapIn(staged);
    EXPECT_EQ(failure,
              QStringLiteral("bin/tamso cannot be replaced: ") + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(versions(), allOld());
    EXPECT_FALSE(InstallTree::holdsUnfinishedSwap(staged)) << "the updater may remove the staging folder";
}

TEST_F(InstallSwapTest, AReleaseWithoutAWholeListOfItsFilesIsRefusedBeforeAnyStep)
{
    struct Case
    {
        const char *name;
        QByteArray list;
        const char *refusal;
    };
    const Case cases[] = {
        {"no list", QByteArray(), "the update has no list of its files"},
        {"the executable left out", "share/tamso/install-manifest\n",
         "the update's list of files leaves out bin/tamso"},
        {"a listed file missing", kNewList + "share/tamso/kwin/windows.js\n",
         "the update lacks share/tamso/kwin/windows.js, which its list of files names"},
        {"a path that climbs out", kNewList + "share/../../etc\n",
         "the update lists a file it may not name: share/../../etc"},
        {"a folder other programs share", kNewList + "share/applications\n",
         "the update lists share/applications/com.tamso.mac.desktop inside share/applications"},
        {"a shared folder alone", "bin/tamso\nshare/metainfo\n",
         "the update would replace the shared folder share/metainfo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const QString staged = stage();
        const QString list = staged + QLatin1Char('/') + InstallTree::manifestPath;
        if (c.list.isEmpty())
            QFile::remove(list);
        else
            writeFile(list, c.list);
        EXPECT_EQ(InstallTree::inspect(executable()).swapIn(staged), QString::fromLatin1(c.refusal));
        EXPECT_EQ(versions(), allOld());
        EXPECT_FALSE(InstallTree::holdsUnfinishedSwap(staged));
    }
}

TEST_F(InstallSwapTest, StaleStagingFoldersOfOursGoAtTheStartOthersStay)
{
    stage();
    stage();
    ASSERT_EQ(leftovers().size(), 2);
    // A journal that cannot be read: nothing tells which old files the folder holds.
    const QString unreadable = stage();
    writeFile(unreadable + QStringLiteral("/swap-journal"), "tamso swap journal 1\nnot a line\n");
    const QString unrelated = path(QStringLiteral(".tamso-backup"));
    ASSERT_TRUE(QDir().mkpath(unrelated));
    const QString elsewhere = tempPath() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    writeFile(elsewhere + QStringLiteral("/keep"), "keep");
    ASSERT_TRUE(QFile::link(elsewhere, path(QStringLiteral(".tamso-update-link"))));

    EXPECT_EQ(InstallTree::recoverInterruptedUpdates(executable()), 2);
    QStringList kept = {QFileInfo(unreadable).fileName(), QStringLiteral(".tamso-update-link")};
    QStringList left = leftovers();
    kept.sort();
    left.sort();
    EXPECT_EQ(left, kept) << "a link is never followed";
    EXPECT_TRUE(
        logged(QStringLiteral("TamsoMac: the journal of an interrupted update cannot be read; its files stay in ")
               + unreadable));
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/keep")));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
    EXPECT_EQ(versions(), allOld());
}

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace

// The swap of an installed copy by the self-updater, and what the next start makes of one cut short.
class InstallSwapTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        m_prefix = tempPath() + QStringLiteral("/opt/tamso");
        // The old version: the executable, the resources and a desktop entry; no extension, no icon.
        writeFile(path("bin/tamso"), "old", true);
        writeFile(path("share/tamso/strings.json"), "old");
        writeFile(path("share/applications/com.tamso.mac.desktop"), "old");
    }

    void TearDown() override
    {
        InstallTree::setInterruptAfterRenamesForTesting(-1);
        TamsoTest::TearDown();
    }

    QString path(const char *relative) const { return m_prefix + QLatin1Char('/') + QLatin1String(relative); }

    // A staged new version beside the install, carrying every piece.
    QString stage(const InstallTree &tree)
    {
        QString error;
        const std::optional<QString> staging = tree.makeStagingFolder(&error);
        EXPECT_TRUE(staging) << error.toStdString();
        const QString root = staging.value_or(QString());
        writeFile(root + QStringLiteral("/bin/tamso"), "new", true);
        writeFile(root + QStringLiteral("/share/tamso/strings.json"), "new");
        writeFile(root + QStringLiteral("/share/applications/com.tamso.mac.desktop"), "new");
        writeFile(root + QStringLiteral("/share/metainfo/com.tamso.mac.metainfo.xml"), "new");
        writeFile(root + QStringLiteral("/share/icons/hicolor/48x48/apps/com.tamso.mac.png"), "new");
        writeFile(root + QStringLiteral("/share/gnome-shell/extensions/tamso@tamso.app/extension.js"), "new");
        writeFile(root + QStringLiteral("/share/gnome-shell/extensions/tamso-gnome45@tamso.app/extension.js"), "new");
        return root;
    }

    // Which version each piece holds: "old", "new" or "<missing>" (the old version had no such piece).
    QStringList versions() const
    {
        return {
            QString::fromUtf8(readFile(path("bin/tamso"))),
            QString::fromUtf8(readFile(path("share/tamso/strings.json"))),
            QString::fromUtf8(readFile(path("share/applications/com.tamso.mac.desktop"))),
            QString::fromUtf8(readFile(path("share/metainfo/com.tamso.mac.metainfo.xml"))),
            QString::fromUtf8(readFile(path("share/icons/hicolor/48x48/apps/com.tamso.mac.png"))),
            QString::fromUtf8(readFile(path("share/gnome-shell/extensions/tamso@tamso.app/extension.js"))),
            QString::fromUtf8(readFile(path("share/gnome-shell/extensions/tamso-gnome45@tamso.app/extension.js"))),
        };
    }

    QStringList leftovers() const
    {
        return QDir(m_prefix).entryList({QStringLiteral(".tamso-update-*")}, QDir::Dirs | QDir::Hidden);
    }

    QString m_prefix;
};

TEST_F(InstallSwapTest, EveryPieceTheReleaseCarriesIsSwappedTheExecutableLast)
{
    const InstallTree tree = InstallTree::inspect(path("bin/tamso"));
    ASSERT_EQ(tree.kind(), InstallTree::Kind::userOwned);
    const QString staged = stage(tree);
    const QStringList pieces = tree.piecesOf(staged);
    EXPECT_EQ(pieces.first(), QStringLiteral("share/tamso"));
    EXPECT_EQ(pieces.last(), QStringLiteral("bin/tamso"));
    EXPECT_EQ(pieces.size(), 7);

    ASSERT_EQ(tree.swapIn(staged), std::nullopt);
    const QStringList allNew(7, QStringLiteral("new"));
    EXPECT_EQ(versions(), allNew);
    EXPECT_TRUE(QFileInfo(path("bin/tamso")).isExecutable());
    EXPECT_FALSE(QFile::exists(staged + QStringLiteral("/swap-journal"))) << "a finished swap has no journal";
    EXPECT_EQ(readFile(staged + QStringLiteral("/old/share/tamso/strings.json")), "old");
}

TEST_F(InstallSwapTest, ASwapKilledAtAnyStepIsWholeAgainAtTheNextStart)
{
    const QStringList allOld = {QStringLiteral("old"),       QStringLiteral("old"),       QStringLiteral("old"),
                                QStringLiteral("<missing>"), QStringLiteral("<missing>"), QStringLiteral("<missing>"),
                                QStringLiteral("<missing>")};
    const QStringList allNew(7, QStringLiteral("new"));
    // Seven pieces: three had an old one to move aside first; four are new. Ten renames in all.
    constexpr int renames = 10;
    for (int killedAfter = 0; killedAfter <= renames; ++killedAfter) {
        SCOPED_TRACE(killedAfter);
        const InstallTree tree = InstallTree::inspect(path("bin/tamso"));
        ASSERT_EQ(tree.kind(), InstallTree::Kind::userOwned);
        const QString staged = stage(tree);
        InstallTree::setInterruptAfterRenamesForTesting(killedAfter);
        ASSERT_TRUE(tree.swapIn(staged).has_value()) << "the swap was cut short";
        InstallTree::setInterruptAfterRenamesForTesting(-1);

        EXPECT_EQ(InstallTree::recoverInterruptedUpdates(path("bin/tamso")), 1);
        // Only once the new executable is in place does the next start run the new version.
        EXPECT_EQ(versions(), killedAfter == renames ? allNew : allOld);
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_EQ(InstallTree::inspect(path("bin/tamso")).kind(), InstallTree::Kind::userOwned)
            << "the updater finds its install again";

        // Back to the old version for the next round.
        for (const char *piece : {"bin/tamso", "share/tamso/strings.json", "share/applications/com.tamso.mac.desktop"})
            writeFile(path(piece), "old", QByteArray(piece) == "bin/tamso");
        QDir(path("share/metainfo")).removeRecursively();
        QDir(path("share/icons")).removeRecursively();
        QDir(path("share/gnome-shell")).removeRecursively();
    }
}

TEST_F(InstallSwapTest, StaleStagingFoldersOfOursGoAtTheStartOthersStay)
{
    const InstallTree tree = InstallTree::inspect(path("bin/tamso"));
    stage(tree);
    stage(tree);
    ASSERT_EQ(leftovers().size(), 2);
    const QString unrelated = path(".tamso-backup");
    ASSERT_TRUE(QDir().mkpath(unrelated));
    const QString elsewhere = tempPath() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    writeFile(elsewhere + QStringLiteral("/keep"), "keep");
    ASSERT_TRUE(QFile::link(elsewhere, path(".tamso-update-link")));

    EXPECT_EQ(InstallTree::recoverInterruptedUpdates(path("bin/tamso")), 2);
    EXPECT_EQ(leftovers(), QStringList {QStringLiteral(".tamso-update-link")}) << "a link is never followed";
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/keep")));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
    EXPECT_EQ(versions().first(), QStringLiteral("old"));
}

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "TestEnvironment.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace {

// The permission bits as ls shows them in octal, or -1 when the path does not exist.
int modeOf(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

void makeLoose(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), 0644);
}

} // namespace

class PrivateFilesTest : public TamsoTest
{
};

TEST_F(PrivateFilesTest, WritesAreReadableByTheUserAloneInFoldersOnlyTheUserCanOpen)
{
    const QString parent = tempPath() + QStringLiteral("/new");
    const QString path = parent + QStringLiteral("/inner/file.json");
    ASSERT_TRUE(AtomicFile::write(path, "{}"));
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(modeOf(parent + QStringLiteral("/inner")), 0700);
    EXPECT_EQ(modeOf(parent), 0700);

    // A file someone made readable to all is written private again.
    makeLoose(path, "{}");
    ASSERT_TRUE(AtomicFile::write(path, "[]"));
    EXPECT_EQ(modeOf(path), 0600);
}

TEST_F(PrivateFilesTest, TighteningReachesEveryFileAndFolderButFollowsNoLink)
{
    const QString root = tempPath() + QStringLiteral("/app");
    makeLoose(root + QStringLiteral("/top.json"), "{}");
    makeLoose(root + QStringLiteral("/sub/deep/day.json"), "{}");
    ::chmod(QFile::encodeName(root + QStringLiteral("/sub/deep")).constData(), 0755);
    ::chmod(QFile::encodeName(root + QStringLiteral("/sub")).constData(), 0775);
    ::chmod(QFile::encodeName(root).constData(), 0755);
    const QString outside = tempPath() + QStringLiteral("/outside.txt");
    makeLoose(outside, "theirs");
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/link.txt")));

    AtomicFile::makePrivate(root);

    EXPECT_EQ(modeOf(root), 0700);
    EXPECT_EQ(modeOf(root + QStringLiteral("/sub")), 0700);
    EXPECT_EQ(modeOf(root + QStringLiteral("/sub/deep")), 0700);
    EXPECT_EQ(modeOf(root + QStringLiteral("/top.json")), 0600);
    EXPECT_EQ(modeOf(root + QStringLiteral("/sub/deep/day.json")), 0600);
    EXPECT_EQ(modeOf(outside), 0644) << "a link's target is not ours";
    AtomicFile::makePrivate(tempPath() + QStringLiteral("/missing"));
    EXPECT_EQ(modeOf(tempPath() + QStringLiteral("/missing")), -1);
}

TEST_F(PrivateFilesTest, TheRuntimeFallbackInTmpIsUsedOnlyWhenItIsTheUsersOwnFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] {
        if (hadTmp)
            qputenv("TMPDIR", oldTmp);
        else
            qunsetenv("TMPDIR");
    });
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString fallback = tmp.filePath(QStringLiteral("tamso-runtime-%1").arg(::getuid()));

    // Made fresh: private.
    EXPECT_EQ(Paths::runtimeFallback(), fallback);
    EXPECT_EQ(modeOf(fallback), 0700);

    // Found open to others: closed again before use.
    ::chmod(QFile::encodeName(fallback).constData(), 0777);
    EXPECT_EQ(Paths::runtimeFallback(), fallback);
    EXPECT_EQ(modeOf(fallback), 0700);

    // Found as a link someone planted: never used, and its target untouched.
    ASSERT_TRUE(QDir(fallback).removeRecursively());
    const QString planted = tmp.filePath(QStringLiteral("planted"));
    ASSERT_TRUE(QDir().mkpath(planted));
    ::chmod(QFile::encodeName(planted).constData(), 0777);
    ASSERT_TRUE(QFile::link(planted, fallback));
    const QString chosen = Paths::runtimeFallback();
    EXPECT_NE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(planted).canonicalFilePath());
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(modeOf(planted), 0777);
    if (!chosen.isEmpty()) {
        EXPECT_EQ(modeOf(chosen), 0700) << chosen.toStdString();
    }
}

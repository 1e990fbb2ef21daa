#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "TestEnvironment.h"

namespace {

struct KeygenRun
{
    int exitCode = -1;
    QByteArray output;
};

// The tool's keygen; with failingWrites, every write past the first byte fails (a full disk).
KeygenRun keygen(const QString &secretPath, bool failingWrites)
{
    QProcess process;
    process.setProgram(QStringLiteral(TAMSO_UPDATE_SIGN));
    process.setArguments({QStringLiteral("keygen"), secretPath});
    process.setChildProcessModifier([failingWrites] {
        // Open to everyone but for the tool's own care.
        ::umask(0);
        if (failingWrites) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit {1, 1};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
    });
    process.start();
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

} // namespace

class UpdateSignToolTest : public TamsoTest
{
};

TEST_F(UpdateSignToolTest, TheSecretKeyIsTheOwnersAloneAndAFailedWriteLeavesNoKey)
{
    const QString secret = tempPath() + QStringLiteral("/release.secret");
    const KeygenRun made = keygen(secret, false);
    ASSERT_EQ(made.exitCode, 0);
    EXPECT_FALSE(made.output.trimmed().isEmpty()) << "the public key is printed";
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_GT(info.st_size, 40);

    const QString full = tempPath() + QStringLiteral("/full.secret");
    const KeygenRun failed = keygen(full, true);
    EXPECT_NE(failed.exitCode, 0) << "a key that did not reach the disk is an error";
    EXPECT_TRUE(failed.output.isEmpty()) << "no public key for a secret that was lost";
    EXPECT_FALSE(QFile::exists(full)) << "no truncated key is left behind";
}

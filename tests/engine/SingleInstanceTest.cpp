#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestEnvironment.h"
#include "platform/SingleInstance.h"
#include "platform/linux/ProcessIdentity.h"
#include "platform/linux/ProcessLock.h"

namespace {

// A child process that takes the lock and then waits to be killed: as this test program itself, or,
// once the lock is taken, as another program (exec keeps the lock). Only async-signal-safe calls in
// the child.
class LockHoldingChild
{
public:
    LockHoldingChild(const QString &path, const char *execProgram = nullptr)
    {
        const QByteArray file = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const int fd = ::open(file.constData(), O_RDWR | O_CREAT, 0600);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0)
                ::_exit(1);
            const char byte = 'x';
            if (::write(ready[1], &byte, 1) != 1)
                ::_exit(1);
            if (execProgram) {
                char *const arguments[] = { const_cast<char *>(execProgram), const_cast<char *>("30"), nullptr };
                ::execv(execProgram, arguments);
                ::_exit(1);
            }
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        m_ready = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        // Wait until exec has replaced the program, so the check sees the new one.
        struct stat wanted = {};
        if (m_ready && execProgram && ::stat(execProgram, &wanted) == 0) {
            const QByteArray exe = "/proc/" + QByteArray::number(m_pid) + "/exe";
            for (int waited = 0; waited < 3000; waited += 10) {
                struct stat running = {};
                if (::stat(exe.constData(), &running) == 0 && running.st_ino == wanted.st_ino
                    && running.st_dev == wanted.st_dev)
                    break;
                QThread::msleep(10);
            }
        }
    }

    ~LockHoldingChild() { kill(); }

    bool isReady() const { return m_ready; }
    pid_t pid() const { return m_pid; }

    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

} // namespace

class SingleInstanceTest : public TamsoTest
{
protected:
    const QString m_name = QStringLiteral("com.example.role");
};

TEST_F(SingleInstanceTest, OneHolderPerRoleAndTheKernelNamesIt)
{
    SingleInstance first(m_name);
    SingleInstance second(m_name);
    EXPECT_FALSE(SingleInstance::isRunning(m_name));
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(first.claim()) << "claiming again keeps the lock";
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(SingleInstance::isRunning(m_name));
    EXPECT_EQ(ProcessLock::holder(SingleInstance::lockPath(m_name)), ::getpid());
    EXPECT_EQ(SingleInstance::lockPath(m_name), runtimeDir() + QStringLiteral("/com.example.role.lock"));
}

TEST_F(SingleInstanceTest, LockOfAnotherLiveProcessOfOurExecutableCountsUntilItDies)
{
    LockHoldingChild child(SingleInstance::lockPath(m_name));
    ASSERT_TRUE(child.isReady());
    EXPECT_TRUE(SingleInstance::isRunning(m_name));
    SingleInstance here(m_name);
    EXPECT_FALSE(here.claim());

    child.kill();
    EXPECT_FALSE(SingleInstance::isRunning(m_name));
    EXPECT_TRUE(SingleInstance::endedWithoutRelease(m_name)) << "a killed holder leaves its file";
    EXPECT_TRUE(here.claim());
}

TEST_F(SingleInstanceTest, LockHeldByAnotherProgramDoesNotCount)
{
    LockHoldingChild child(SingleInstance::lockPath(m_name), "/bin/sleep");
    ASSERT_TRUE(child.isReady());
    EXPECT_TRUE(ProcessLock::holder(SingleInstance::lockPath(m_name)).has_value());
    EXPECT_FALSE(SingleInstance::isRunning(m_name));
}

TEST_F(SingleInstanceTest, ProcessOfAReplacedExecutableStillRunsIt)
{
    const QString program = tempPath() + QStringLiteral("/bin/tamso");
    const QString other = tempPath() + QStringLiteral("/bin/other");
    QDir().mkpath(tempPath() + QStringLiteral("/bin"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), other));
    const QByteArray programPath = QFile::encodeName(program);
    LockHoldingChild child(SingleInstance::lockPath(m_name), programPath.constData());
    ASSERT_TRUE(child.isReady());
    const std::optional<ProcessIdentity> process = ProcessIdentity::of(child.pid());
    ASSERT_TRUE(process.has_value());
    EXPECT_TRUE(process->runsExecutable(program));

    // An upgrade puts a new file where the old one was.
    ASSERT_TRUE(QFile::remove(program));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    EXPECT_TRUE(process->runsExecutable(program));
    EXPECT_FALSE(process->runsExecutable(other));
    EXPECT_FALSE(process->runsOwnExecutable());
}

TEST_F(SingleInstanceTest, PidWrittenIntoTheFileIsNotTrusted)
{
    QFile file(SingleInstance::lockPath(m_name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(::getpid()) + '\n');
    file.close();
    EXPECT_FALSE(SingleInstance::isRunning(m_name));
}

TEST_F(SingleInstanceTest, EndingOnPurposeRemovesTheLockFile)
{
    SingleInstance instance(m_name);
    ASSERT_TRUE(instance.claim());
    EXPECT_FALSE(SingleInstance::endedWithoutRelease(m_name));
    instance.releaseOnPurpose();
    EXPECT_FALSE(QFile::exists(SingleInstance::lockPath(m_name)));
    EXPECT_FALSE(SingleInstance::endedWithoutRelease(m_name));
    EXPECT_FALSE(SingleInstance::isRunning(m_name));
}

TEST_F(SingleInstanceTest, AskingAboutTheLockDoesNotDropOurOwn)
{
    // A record lock goes when its process closes any descriptor of the file: asking must not open it.
    SingleInstance instance(m_name);
    ASSERT_TRUE(instance.claim());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SingleInstance::isRunning(m_name));
    LockHoldingChild contender(SingleInstance::lockPath(m_name));
    EXPECT_FALSE(contender.isReady());
}

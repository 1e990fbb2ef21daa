#include "platform/linux/ProcessTerminator.h"

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Scheduler.h"
#include "platform/linux/X11WindowActions.h"
#include "platform/linux/XcbConnection.h"

namespace {

int openPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

bool signalPidfd(int pidfd, int signal)
{
#ifdef SYS_pidfd_send_signal
    return syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
#else
    Q_UNUSED(pidfd);
    Q_UNUSED(signal);
    return false;
#endif
}

bool stillTheSame(const ProcessIdentity &expected)
{
    const std::optional<ProcessIdentity> now = ProcessIdentity::of(expected.pid());
    return now && now->isSameProcess(expected) && now->isOwnedByCurrentUser();
}

} // namespace

ProcessTerminator::ProcessTerminator(XcbConnection *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
}

ProcessTerminator::~ProcessTerminator()
{
    for (int fd : std::as_const(m_pidfds))
        ::close(fd);
}

bool ProcessTerminator::terminate(const ProcessIdentity &expected, const QList<xcb_window_t> &windows,
                                  std::chrono::milliseconds grace)
{
    if (expected.pid() <= 0 || expected.pid() == getpid() || !stillTheSame(expected))
        return false;
    // Checked again once the pidfd is open: from then on it names this process and no other.
    const int pidfd = openPidfd(expected.pid());
    if (!stillTheSame(expected)) {
        if (pidfd >= 0)
            ::close(pidfd);
        return false;
    }
    if (pidfd >= 0)
        m_pidfds << pidfd;

    for (xcb_window_t window : windows)
        X11WindowActions::requestClose(m_connection, window);

    Scheduler::current().after(grace, this, [this, expected, pidfd] {
        if (pidfd >= 0) {
            m_pidfds.removeOne(pidfd);
            // A process that has ended refuses the signal (ESRCH) through its pidfd.
            if (stillTheSame(expected) && signalPidfd(pidfd, SIGTERM))
                emit signalled(expected.pid());
            ::close(pidfd);
            return;
        }
        // Kernels before 5.3 have no pidfd: the identity check right before the signal is the guard.
        if (stillTheSame(expected) && ::kill(expected.pid(), SIGTERM) == 0)
            emit signalled(expected.pid());
    });
    return true;
}

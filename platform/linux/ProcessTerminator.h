#pragma once

#include <QList>
#include <QObject>

#include <chrono>

#include <xcb/xcb.h>

#include "platform/linux/ProcessIdentity.h"

class XcbConnection;

// Ends an application the way its user would first: a close request to each of its windows, and only
// when the process is still there after a grace period, SIGTERM. The process is held by a pidfd from
// the moment it is checked, so a signal can never reach another process that got the same id later.
class ProcessTerminator final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcessTerminator)

public:
    explicit ProcessTerminator(XcbConnection *connection, QObject *parent = nullptr);
    ~ProcessTerminator() override;

    static constexpr std::chrono::milliseconds defaultGrace {3000};

    // Refused (false, nothing sent) unless the process behind expected.pid() is still the one
    // described (same start, owner and executable) and belongs to this user.
    bool terminate(const ProcessIdentity &expected, const QList<xcb_window_t> &windows,
                   std::chrono::milliseconds grace = defaultGrace);

signals:
    // SIGTERM was sent to a process that outlived its grace period.
    void signalled(pid_t pid);

private:
    XcbConnection *m_connection;
    QList<int> m_pidfds;
};

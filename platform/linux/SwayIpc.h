#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <optional>

#include "platform/RunningApplication.h"

// A client of sway's IPC socket: the window tree (which is where window processes are found; the
// Wayland protocols carry none) and commands. Each call is one short request and answer on its own
// connection, bounded in time, on the main thread.
class SwayIpc
{
public:
    // socketPath: the compositor's socket; empty means the session's (SWAYSOCK).
    explicit SwayIpc(QString socketPath = {});

    bool isAvailable() const { return !m_socketPath.isEmpty(); }

    // The process of the focused window when its app id (or X11 class) is this one; none when the
    // focused window is another application's or the compositor does not answer.
    std::optional<ProcessId> focusedProcess(const QString &appId) const;
    // The processes of the windows with this app id (or X11 class), in the tree's order.
    QList<ProcessId> processesOf(const QString &appId) const;
    // Moves every window of the process to the scratchpad, out of sight. False when none moved.
    bool hideProcess(ProcessId processId) const;

    std::optional<QJsonDocument> tree() const;
    // Runs one command; true when the compositor reports it done. The caller builds it from fixed
    // text and numbers: nothing a window says of itself may reach it.
    bool runCommand(const QByteArray &command) const;

private:
    std::optional<QByteArray> request(quint32 type, const QByteArray &payload) const;

    QString m_socketPath;
};

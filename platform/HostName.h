#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The computer's name as its user knows it: the pretty host name that desktop settings write to
// /etc/machine-info ("Anna's laptop"), else the host name; none when the system has neither.
class HostName
{
public:
    static std::optional<QString> localizedName();

    // PRETTY_HOSTNAME of a machine-info file (shell-style assignments, the value possibly quoted).
    static std::optional<QString> prettyHostName(const QByteArray &machineInfo);
};

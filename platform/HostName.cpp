#include "platform/HostName.h"

#include <QFile>
#include <QSysInfo>

namespace {

// One value of an environment-style file: bare, or in single or double quotes, where a backslash
// takes the next character as it is.
std::optional<QString> unquoted(const QString &raw)
{
    const QString value = raw.trimmed();
    if (value.isEmpty() || (value.front() != QLatin1Char('"') && value.front() != QLatin1Char('\'')))
        return value;
    const QChar quote = value.front();
    QString text;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == quote)
            return i == value.size() - 1 ? std::optional(text) : std::nullopt;
        if (c == QLatin1Char('\\') && quote == QLatin1Char('"') && i + 1 < value.size())
            text += value.at(++i);
        else
            text += c;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> HostName::prettyHostName(const QByteArray &machineInfo)
{
    std::optional<QString> found;
    for (const QByteArray &line : machineInfo.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.startsWith(QLatin1String("PRETTY_HOSTNAME=")))
            continue;
        // The last assignment wins, as when the file is sourced.
        found = unquoted(text.mid(16));
    }
    if (!found)
        return std::nullopt;
    // A name is one line of printable text.
    QString name;
    for (const QChar c : *found) {
        if (c.isPrint())
            name += c;
    }
    name = name.trimmed();
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

std::optional<QString> HostName::localizedName()
{
    QFile file(QStringLiteral("/etc/machine-info"));
    if (file.open(QIODevice::ReadOnly)) {
        if (const auto pretty = prettyHostName(file.read(64 * 1024)))
            return pretty;
    }
    const QString host = QSysInfo::machineHostName().trimmed();
    return host.isEmpty() ? std::nullopt : std::optional(host);
}

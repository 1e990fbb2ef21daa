#include "platform/linux/AgentFiles.h"

namespace {

// Our own mark on an autostart entry whose program the application restarts after a kill.
constexpr char kRestartKey[] = "X-Tamso-RestartAfterFailure";

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

bool isPlainAscii(QChar c, QLatin1String alsoPlain)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
        || (u < 0x80 && alsoPlain.contains(QLatin1Char(static_cast<char>(u))));
}

bool needsQuotes(const QString &text, QLatin1String alsoPlain)
{
    if (text.isEmpty())
        return true;
    for (const QChar c : text) {
        if (!isPlainAscii(c, alsoPlain))
            return true;
    }
    return false;
}

// Inside double quotes of a unit file: C escapes for the quote and the backslash.
QString unitQuoted(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString doublePercent(QString text)
{
    return text.replace(QLatin1Char('%'), QLatin1String("%%"));
}

bool isVariableName(const QString &name)
{
    if (name.isEmpty() || (name.front() >= QLatin1Char('0') && name.front() <= QLatin1Char('9')))
        return false;
    for (const QChar c : name) {
        if (!isPlainAscii(c, QLatin1String("_")))
            return false;
    }
    return true;
}

// A desktop entry's string value: backslashes are escapes there, so each one is doubled.
QString desktopString(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

std::optional<QString> joined(const QStringList &arguments, std::optional<QString> (*quote)(const QString &))
{
    QStringList parts;
    for (const QString &argument : arguments) {
        const std::optional<QString> part = quote(argument);
        if (!part)
            return std::nullopt;
        parts.append(*part);
    }
    return parts.join(QLatin1Char(' '));
}

// Undoes execArgument() over a whole Exec value: the string escapes, then the quoting, then "%%".
// Field codes other than "%%" are never written by us and make the value unreadable.
std::optional<QStringList> parseExec(const QString &value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            unescaped += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('s'))
            unescaped += QLatin1Char(' ');
        else if (next == QLatin1Char('\\'))
            unescaped += QLatin1Char('\\');
        else
            return std::nullopt;
    }
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < unescaped.size()) {
                current += unescaped[++i];
            } else if (c == QLatin1Char('%')) {
                if (i + 1 == unescaped.size() || unescaped[i + 1] != QLatin1Char('%'))
                    return std::nullopt;
                current += c;
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArgument = true;
        } else if (c == QLatin1Char('%')) {
            if (i + 1 == unescaped.size() || unescaped[i + 1] != QLatin1Char('%'))
                return std::nullopt;
            current += c;
            ++i;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    return arguments;
}

} // namespace

std::optional<QString> AgentFiles::unitArgument(const QString &argument)
{
    if (hasControlCharacter(argument))
        return std::nullopt;
    QString text = needsQuotes(argument, QLatin1String("/._+-:@=,%$")) ? unitQuoted(argument) : argument;
    text.replace(QLatin1Char('$'), QLatin1String("$$"));
    return doublePercent(text);
}

std::optional<QString> AgentFiles::execArgument(const QString &argument)
{
    if (hasControlCharacter(argument))
        return std::nullopt;
    QString text = argument;
    if (needsQuotes(argument, QLatin1String("/._+-:@=,%"))) {
        QString escaped;
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                escaped += QLatin1Char('\\');
            escaped += c;
        }
        text = QLatin1Char('"') + escaped + QLatin1Char('"');
    }
    return desktopString(doublePercent(text));
}

std::optional<QString> AgentFiles::serviceUnit(
    const QString &description, const QStringList &program, bool restartAfterFailure, const Environment &environment)
{
    const std::optional<QString> command = joined(program, &unitArgument);
    if (program.isEmpty() || !command || hasControlCharacter(description))
        return std::nullopt;
    // systemd runs no executable whose own path holds a quote or a backslash, however well quoted.
    for (const QChar c : program.front()) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            return std::nullopt;
    }
    QStringList environmentLines;
    for (const auto &[name, value] : environment) {
        // A variable that cannot be written safely is left out; the program still runs without it.
        if (!isVariableName(name) || hasControlCharacter(value))
            continue;
        environmentLines.append(
            QStringLiteral("Environment=") + doublePercent(unitQuoted(name + QLatin1Char('=') + value)));
    }
    QString text;
    text += QStringLiteral("[Unit]\nDescription=%1\n\n").arg(doublePercent(description));
    text += QStringLiteral("[Service]\nType=simple\nExecStart=%1\n").arg(*command);
    // A kill or a crash brings the program back; only its exit with status 0 lets it end. (systemd's
    // "on-failure" would take a plain kill, SIGTERM, for a clean end.)
    if (restartAfterFailure)
        text += QStringLiteral("Restart=always\nRestartPreventExitStatus=0\nRestartSec=2\n");
    else
        text += QStringLiteral("Restart=no\n");
    for (const QString &line : environmentLines)
        text += line + QLatin1Char('\n');
    text += QStringLiteral("\n[Install]\nWantedBy=default.target\n");
    return text;
}

std::optional<QString> AgentFiles::autostartEntry(
    const QString &name, const QStringList &program, bool restartAfterFailure)
{
    const std::optional<QString> command = joined(program, &execArgument);
    if (program.isEmpty() || !command || hasControlCharacter(name))
        return std::nullopt;
    QString text;
    text += QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=%1\n").arg(desktopString(name));
    text += QStringLiteral("Exec=%1\n").arg(*command);
    text += QStringLiteral("Terminal=false\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n");
    if (restartAfterFailure)
        text += QLatin1String(kRestartKey) + QStringLiteral("=true\n");
    return text;
}

std::optional<AgentFiles::AutostartProgram> AgentFiles::readAutostartEntry(const QString &text)
{
    std::optional<QString> exec;
    bool restart = false;
    bool inMainGroup = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
        else if (line == QLatin1String(kRestartKey) + QLatin1String("=true"))
            restart = true;
    }
    if (!exec)
        return std::nullopt;
    const std::optional<QStringList> program = parseExec(*exec);
    if (!program || program->isEmpty())
        return std::nullopt;
    return AutostartProgram { *program, restart };
}

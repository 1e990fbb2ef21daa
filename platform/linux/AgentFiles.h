#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The texts of the files that start our programs: a systemd user unit and an XDG autostart entry.
// Every argument is quoted and escaped for its format, so a path with spaces, quotes, "%" or "$"
// reaches the program as it is; a text holding a control character (a line break would start a new
// key) is refused, and then no file is written at all.
class AgentFiles
{
public:
    AgentFiles() = delete;

    using Environment = QList<QPair<QString, QString>>;

    // A service that runs the program at install and at every login; with restartAfterFailure, again
    // after every exit but one with status 0 (a kill included). The environment is set for the program.
    // None also when the executable's path holds a quote or a backslash, which systemd refuses to run.
    static std::optional<QString> serviceUnit(const QString &description, const QStringList &program,
        bool restartAfterFailure, const Environment &environment = {});
    // An entry that the desktop runs once at each login. restartAfterFailure is recorded in it for the
    // application, which restarts such a program when it was killed (the desktop itself never does).
    static std::optional<QString> autostartEntry(
        const QString &name, const QStringList &program, bool restartAfterFailure = false);

    // What an autostart entry that we wrote runs: the program and its arguments as they were given,
    // and whether it is to be restarted after a kill. None when the text has no Exec key.
    struct AutostartProgram
    {
        QStringList program;
        bool restartAfterFailure = false;
    };
    static std::optional<AutostartProgram> readAutostartEntry(const QString &text);

    // One argument of ExecStart=: "%" and "$" doubled (specifiers, variables), quoted with C escapes
    // where needed.
    static std::optional<QString> unitArgument(const QString &argument);
    // One argument of a desktop entry's Exec key, quoted by the entry's rules, "%" doubled, and then
    // escaped as a string value.
    static std::optional<QString> execArgument(const QString &argument);
};

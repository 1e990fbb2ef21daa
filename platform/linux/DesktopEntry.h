#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// One application entry of an XDG `.desktop` file: only the keys the platform layer needs. The file
// is read as text; nothing in it is ever run by reading it.
class DesktopEntry
{
public:
    // Parses the "[Desktop Entry]" group of a file's contents. Absent when the group is missing or the
    // entry is not of type "Application".
    static std::optional<DesktopEntry> parse(const QString &id, const QString &path, const QByteArray &contents);

    // The desktop-file id without ".desktop": "firefox-esr", "org.telegram.desktop".
    const QString &id() const { return m_id; }
    const QString &path() const { return m_path; }
    // The name for the given locale ("ru_RU", "de_DE@euro"), by the fallback order of the format:
    // lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang, then the unlocalised name.
    QString name(const QString &locale) const;
    // The name for the system's locale.
    QString name() const;
    const QString &iconName() const { return m_icon; }
    const QString &exec() const { return m_exec; }
    const QString &tryExec() const { return m_tryExec; }
    const QString &startupWmClass() const { return m_startupWmClass; }
    bool isHidden() const { return m_hidden; }
    bool isNoDisplay() const { return m_noDisplay; }

    // The program the entry starts: TryExec, else the first word of Exec; empty when there is none.
    QString program() const;

    // The Exec line as an argument list, field codes filled as for a launch without files. Absent when
    // the line is empty or has an unterminated quote: such an entry is not started at all rather than
    // guessed at. The list goes to the program directly, so shell characters in it stay plain text.
    std::optional<QStringList> launchArguments() const;

    // Splits an Exec value (already unescaped as a string) into words by the quoting rules of the
    // format. Absent when malformed.
    static std::optional<QStringList> splitExec(const QString &exec);

private:
    QString m_id;
    QString m_path;
    QString m_name;
    QHash<QString, QString> m_localizedNames;
    QString m_icon;
    QString m_exec;
    QString m_tryExec;
    QString m_startupWmClass;
    bool m_hidden = false;
    bool m_noDisplay = false;
};

#pragma once

#include <QHash>
#include <QString>

// The system's own tables name applications by the ids their publishers use elsewhere
// ("org.mozilla.firefox", "ru.keepcoder.Telegram"). On Linux the same applications come as packages,
// Flatpaks and snaps with desktop ids of their own; this table maps the well-known ones, so that the
// tables stay as written and a user's Firefox is the browser the tracker knows.
class AppIdAliases
{
public:
    // The id the system uses for a desktop id: the alias when the table has one (compared ignoring
    // case), otherwise the desktop id itself.
    static QString systemId(const QString &desktopId);

    // The whole table, desktop id in lower case -> system id.
    static const QHash<QString, QString> &table();
};

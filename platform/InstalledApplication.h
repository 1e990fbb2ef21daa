#pragma once

#include <QIcon>
#include <QString>

// An application that can be started, as found where the desktop keeps them (on Linux the XDG
// .desktop files of the data folders).
struct InstalledApplication
{
    // The id the system's tables use; never empty for a listed application.
    QString bundleId;
    // The display name, or the file name without its extension when the entry names none.
    QString name;
    QIcon icon;
    // Where the application's entry lives (its .desktop file on Linux).
    QString path;

    friend bool operator==(const InstalledApplication &a, const InstalledApplication &b)
    {
        return a.bundleId == b.bundleId && a.name == b.name && a.path == b.path;
    }
};

#pragma once

#include <QString>
#include <QUrl>

class DesktopEntryIndex;

// Opens web pages through the desktop's handler and starts applications from their desktop entries.
// Nothing goes through a shell: an entry's Exec line becomes an argument list for the program itself.
class DesktopLauncher
{
public:
    // Opens an http, https or mailto address with the user's handler; other schemes (files, custom
    // handlers) are refused.
    static bool openUrl(const QUrl &url);

    // Starts the application whose entry has this id, or whose id the alias table maps to it.
    static bool openApplication(DesktopEntryIndex *index, const QString &id);
};

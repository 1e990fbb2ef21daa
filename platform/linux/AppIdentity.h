#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>
#include <sys/types.h>
#include <xcb/xcb.h>

#include "platform/RunningApplication.h"
#include "platform/linux/ProcessIdentity.h"

class DesktopEntry;
class DesktopEntryIndex;
class XcbConnection;

// Who a window belongs to, as the rest of the system names applications: the desktop-file id (through
// the alias table, the id of the system's own tables), a display name and an icon, and the process.
class AppIdentity
{
public:
    // What a window and its process tell about their application.
    struct WindowFacts
    {
        QString flatpakId;
        QString gtkApplicationId;
        QString instanceName;
        QString className;
        QString executable;
    };

    // The application of a window, read from the server and /proc: absent without a window or when
    // nothing names its application.
    static std::optional<AppIdentity> ofWindow(XcbConnection *connection, DesktopEntryIndex *index,
                                               xcb_window_t window);

    // The application of a Wayland toplevel: its app id stands for both the GTK application id and
    // the class (XWayland windows report their class as app id); the process, when known, adds the
    // executable and the Flatpak id. Absent when nothing names the application.
    static std::optional<AppIdentity> ofToplevel(DesktopEntryIndex *index, const QString &appId, pid_t pid);
    // The desktop id of an application, in this order: the Flatpak sandbox's id; the GTK application
    // id when an entry has it; the entry whose StartupWMClass is the window's class (or instance); the
    // entry whose id is the class (or instance), ignoring case; the entry that starts the executable
    // (in these last two, only entries without a StartupWMClass of their own).
    // Without an entry: the GTK application id, else the class, the instance, the executable's name.
    // entry is set to the matching entry, if any.
    static QString resolveDesktopId(const WindowFacts &facts, DesktopEntryIndex *index,
                                    const DesktopEntry **entry = nullptr);

    // An icon of the theme by name, or the file an absolute name points to; a null icon otherwise.
    static QIcon themeIcon(const QString &iconName);

    QString bundleId; // the system's id: the alias of the desktop id, or the desktop id itself
    QString desktopId; // the desktop-file id (without ".desktop")
    QString name;
    QString iconName; // the entry's icon name; empty when the window's own icon is used
    QImage windowIcon; // the window's own icon when the entry names none
    pid_t pid = 0;
    std::optional<ProcessIdentity> process;

    QIcon icon() const;
    RunningApplication runningApplication() const;

private:
    // Fills in the application from what its window says and its process (0: unknown) adds.
    bool resolve(WindowFacts facts, DesktopEntryIndex *index, pid_t processId);
};

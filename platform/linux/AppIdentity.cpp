#include "platform/linux/AppIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include "platform/linux/AppIdAliases.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/XcbConnection.h"

QString AppIdentity::resolveDesktopId(const WindowFacts &facts, DesktopEntryIndex *index, const DesktopEntry **entry)
{
    const auto found = [&](const DesktopEntry *match) {
        if (entry)
            *entry = match;
        return match->id();
    };
    if (entry)
        *entry = nullptr;
    if (!facts.flatpakId.isEmpty()) {
        if (const DesktopEntry *match = index->entry(facts.flatpakId))
            return found(match);
        return facts.flatpakId;
    }
    if (!facts.gtkApplicationId.isEmpty()) {
        if (const DesktopEntry *match = index->entry(facts.gtkApplicationId))
            return found(match);
    }
    for (const QString &name : {facts.className, facts.instanceName}) {
        if (const DesktopEntry *match = index->entryForWindowClass(name))
            return found(match);
    }
    for (const QString &name : {facts.className, facts.instanceName}) {
        if (name.isEmpty())
            continue;
        if (const DesktopEntry *match = index->entryIgnoringCase(name))
            return found(match);
    }
    if (const DesktopEntry *match = index->entryForExecutable(facts.executable))
        return found(match);
    for (const QString &name : {facts.gtkApplicationId, facts.className, facts.instanceName})
        if (!name.isEmpty())
            return name;
    return QFileInfo(facts.executable).fileName();
}

std::optional<AppIdentity> AppIdentity::ofWindow(XcbConnection *connection, DesktopEntryIndex *index,
                                                 xcb_window_t window)
{
    if (!connection->isConnected() || window == XCB_WINDOW_NONE)
        return std::nullopt;
    const X11Window x11(connection, window);
    AppIdentity app;
    WindowFacts facts;
    facts.gtkApplicationId = x11.gtkApplicationId();
    facts.instanceName = x11.instanceName();
    facts.className = x11.className();
    const pid_t pid = x11.pid();
    // Read last: a window that went while it was read says nothing reliable about its application.
    if (!x11.exists())
        return std::nullopt;
    if (!app.resolve(facts, index, pid))
        return std::nullopt;
    if (app.iconName.isEmpty() || themeIcon(app.iconName).isNull())
        app.windowIcon = x11.icon();
    return app;
}

std::optional<AppIdentity> AppIdentity::ofToplevel(DesktopEntryIndex *index, const QString &appId, pid_t pid)
{
    AppIdentity app;
    WindowFacts facts;
    facts.gtkApplicationId = appId;
    facts.className = appId;
    if (!app.resolve(facts, index, pid))
        return std::nullopt;
    return app;
}

bool AppIdentity::resolve(WindowFacts facts, DesktopEntryIndex *index, pid_t processId)
{
    pid = processId;
    process = processId > 0 ? ProcessIdentity::of(processId) : std::nullopt;
    if (process) {
        facts.executable = process->executable();
        facts.flatpakId = process->flatpakAppId();
    }
    const DesktopEntry *entry = nullptr;
    desktopId = resolveDesktopId(facts, index, &entry);
    if (desktopId.isEmpty())
        return false;
    bundleId = AppIdAliases::systemId(desktopId);
    if (entry) {
        name = entry->name();
        iconName = entry->iconName();
    }
    if (name.isEmpty())
        name = !facts.className.isEmpty() ? facts.className : desktopId;
    return true;
}

RunningApplication AppIdentity::runningApplication() const
{
    RunningApplication app;
    app.bundleId = bundleId;
    app.localizedName = name;
    app.icon = icon();
    app.processId = pid;
    return app;
}

QIcon AppIdentity::themeIcon(const QString &iconName)
{
    if (iconName.isEmpty())
        return {};
    if (QDir::isAbsolutePath(iconName))
        return QFileInfo::exists(iconName) ? QIcon(iconName) : QIcon();
    QIcon icon = QIcon::fromTheme(iconName);
    if (!icon.isNull())
        return icon;
    // Older packages put their icon in the pixmaps folder only.
    for (const char *ext : {".png", ".svg", ".xpm"}) {
        const QString path = QStringLiteral("/usr/share/pixmaps/") + iconName + QLatin1String(ext);
        if (QFileInfo::exists(path))
            return QIcon(path);
    }
    return {};
}

QIcon AppIdentity::icon() const
{
    const QIcon fromTheme = themeIcon(iconName);
    if (!fromTheme.isNull())
        return fromTheme;
    if (!windowIcon.isNull())
        return QIcon(QPixmap::fromImage(windowIcon));
    return {};
}

#include "platform/linux/DesktopLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>

#include "platform/Log.h"
#include "platform/linux/AppIdAliases.h"
#include "platform/linux/DesktopEntryIndex.h"

bool DesktopLauncher::openUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
        return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopLauncher::openApplication(DesktopEntryIndex *index, const QString &id)
{
    const DesktopEntry *entry = index->entry(id);
    if (!entry) {
        for (const DesktopEntry *candidate : index->visibleEntries()) {
            if (AppIdAliases::systemId(candidate->id()) == id) {
                entry = candidate;
                break;
            }
        }
    }
    if (!entry)
        return false;
    const std::optional<QStringList> arguments = entry->launchArguments();
    if (!arguments) {
        Log::system(QStringLiteral("TamsoMac: Cannot start ") + entry->id() + QStringLiteral(": unusable Exec line"));
        return false;
    }
    QStringList rest = *arguments;
    const QString program = rest.takeFirst();
    return QProcess::startDetached(program, rest, QDir::homePath());
}

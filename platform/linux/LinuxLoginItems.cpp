#include "platform/linux/LinuxLoginItems.h"

#include <QFile>

#include "platform/AtomicFile.h"
#include "platform/linux/AgentFiles.h"
#include "platform/linux/LinuxAgents.h"
#include "platform/linux/ProcessIdentity.h"

LinuxLoginItems::LinuxLoginItems(QString label)
    : m_label(std::move(label))
{
}

QString LinuxLoginItems::entryPath() const
{
    return LinuxAgents::autostartPath(m_label);
}

std::optional<QString> LinuxLoginItems::registerApplication()
{
    const QString executable = ProcessIdentity::ownExecutablePath();
    if (executable.isEmpty())
        return QStringLiteral("the executable's path cannot be read");
    const std::optional<QString> text = AgentFiles::autostartEntry(QStringLiteral("tamso"), { executable });
    if (!text)
        return QStringLiteral("the executable's path cannot be written into an autostart entry");
    QString error;
    if (!AtomicFile::write(entryPath(), text->toUtf8(), &error))
        return error;
    return std::nullopt;
}

std::optional<QString> LinuxLoginItems::unregisterApplication()
{
    QFile entry(entryPath());
    if (!entry.exists() || entry.remove())
        return std::nullopt;
    return entry.errorString();
}

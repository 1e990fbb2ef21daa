#include "TamsoMac/Components/MediaBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

namespace {

const char kVariable[] = "QT_MEDIA_BACKEND";

std::optional<QStringList> g_testFolders;
std::optional<std::optional<QString>> g_chosen;

QStringList pluginFolders()
{
    if (g_testFolders)
        return *g_testFolders;
    QStringList folders;
    for (const QString &path : QCoreApplication::libraryPaths())
        folders.append(path + QStringLiteral("/multimedia"));
    return folders;
}

// The names of the backends whose plugins load here, in the folders' order.
QStringList loadableBackends()
{
    QStringList names;
    for (const QString &folder : pluginFolders()) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            QPluginLoader loader(file.absoluteFilePath());
            const QJsonArray keys = loader.metaData()
                                        .value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            if (keys.isEmpty() || !loader.load())
                continue;
            for (const QJsonValue &key : keys) {
                if (!names.contains(key.toString()))
                    names.append(key.toString());
            }
        }
    }
    return names;
}

std::optional<QString> decide()
{
    const QStringList loadable = loadableBackends();
    const QString asked = qEnvironmentVariable(kVariable);
    for (const QString &name : {asked, QStringLiteral("ffmpeg")}) {
        if (!name.isEmpty() && loadable.contains(name))
            return name;
    }
    if (!loadable.isEmpty())
        return loadable.front();
    return std::nullopt;
}

} // namespace

std::optional<QString> MediaBackend::chosen()
{
    if (!g_chosen)
        g_chosen = decide();
    return *g_chosen;
}

void MediaBackend::setPluginFoldersForTesting(const std::optional<QStringList> &folders)
{
    g_testFolders = folders;
    g_chosen.reset();
}

#include "TamsoMac/Components/VideoLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <optional>

#include "TamsoMac/Components/MediaBackend.h"
#include "platform/Log.h"

namespace {

const QString kModuleName = QStringLiteral("tamso-media.so");
const QString kBuildTree = QStringLiteral(TAMSO_MEDIA_BUILD_DIR);

// Where the module may come from: the installed layout (<prefix>/bin/tamso beside
// <prefix>/lib/tamso/), and, only for programs that run from the build tree itself (the app, the tests,
// the gallery), the build tree's own copy. A path outside the install is never tried for an installed
// copy, so nobody can slip code into it through a folder that happens to be writable.
QStringList candidates()
{
    const QString executableDir = QCoreApplication::applicationDirPath();
    QStringList paths {QDir::cleanPath(executableDir + QStringLiteral("/../lib/tamso/") + kModuleName)};
    const QString tree = QFileInfo(kBuildTree).canonicalFilePath();
    const QString here = QFileInfo(executableDir).canonicalFilePath();
    if (!tree.isEmpty() && (here == tree || here.startsWith(tree + QLatin1Char('/'))))
        paths.append(tree + QLatin1Char('/') + kModuleName);
    return paths;
}

VideoLoop::StartFunction loadModule()
{
    QStringList errors;
    for (const QString &path : candidates()) {
        if (!QFileInfo(path).isFile())
            continue;
        // Never unloaded: players and their plugins may hold on to it until the process ends.
        QLibrary library(path);
        if (auto start = reinterpret_cast<VideoLoop::StartFunction>(library.resolve(VideoLoop::startSymbol)))
            return start;
        errors.append(library.errorString());
    }
    Log::system(QStringLiteral("TamsoMac: video module not loaded: %1")
                    .arg(errors.isEmpty() ? QStringLiteral("not found") : errors.join(QStringLiteral("; "))));
    return nullptr;
}

} // namespace

std::unique_ptr<VideoLoop> VideoLoop::start(const QString &file, FrameHandler onFrame)
{
    const std::optional<QString> backend = MediaBackend::chosen();
    if (!backend)
        return nullptr;
    static const StartFunction startLoop = loadModule();
    if (!startLoop)
        return nullptr;
    return std::unique_ptr<VideoLoop>(startLoop(*backend, file, std::move(onFrame)));
}

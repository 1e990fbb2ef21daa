#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool g_failBeforeCommit = false;
std::function<void(const QString &)> g_commitObserver;

} // namespace

bool AtomicFile::write(const QString &path, const QByteArray &data, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("cannot create folder %1").arg(info.absolutePath()));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(data) != data.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (g_failBeforeCommit) {
        file.cancelWriting();
        return fail(QStringLiteral("interrupted before commit"));
    }
    if (!file.commit())
        return fail(file.errorString());
    if (g_commitObserver)
        g_commitObserver(path);
    return true;
}

void AtomicFile::setFailBeforeCommitForTesting(bool fail)
{
    g_failBeforeCommit = fail;
}

void AtomicFile::setCommitObserverForTesting(std::function<void(const QString &path)> observer)
{
    g_commitObserver = std::move(observer);
}

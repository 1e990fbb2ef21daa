#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "platform/Clock.h"

namespace {

bool g_failBeforeCommit = false;
std::function<void(const QString &)> g_commitObserver;

constexpr qint64 kStaleAfterSeconds = 60;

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

int AtomicFile::removeStaleTemporaries(const QString &folder, const std::function<bool(const QString &)> &isOurs)
{
    // QSaveFile names its temporary file after the target with ".XXXXXX" filled with letters.
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z]{6}$"));
    const QDateTime staleBefore = Clock::current().now().addSecs(-kStaleAfterSeconds);
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = temporary.match(entry.fileName());
        if (!match.hasMatch() || !isOurs(match.captured(1)) || entry.lastModified() >= staleBefore)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void AtomicFile::setFailBeforeCommitForTesting(bool fail)
{
    g_failBeforeCommit = fail;
}

void AtomicFile::setCommitObserverForTesting(std::function<void(const QString &path)> observer)
{
    g_commitObserver = std::move(observer);
}

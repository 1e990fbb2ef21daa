#include "platform/linux/ChildProcess.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// A child never reads our input nor writes into our output: a detached one would otherwise hold on
// to our channels after we are gone.
void prepare(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

} // namespace

int ChildProcess::run(const QString &program, const QStringList &arguments, std::chrono::milliseconds timeout)
{
    QProcess process;
    prepare(process, program, arguments);
    process.start();
    if (!process.waitForStarted(static_cast<int>(timeout.count())))
        return -1;
    if (!process.waitForFinished(static_cast<int>(timeout.count()))) {
        process.kill();
        process.waitForFinished(1000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::optional<qint64> ChildProcess::startDetached(const QString &program, const QStringList &arguments)
{
    // Qt starts a detached program in a new session, so the end of our session or process group does
    // not take it along.
    QProcess process;
    prepare(process, program, arguments);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return std::nullopt;
    return pid;
}

QString ChildProcess::find(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

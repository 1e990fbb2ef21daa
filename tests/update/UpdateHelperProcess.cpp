// The updating process of the cases in UpdateProcessesTest: this test program started again with
// "--update-helper" first. It swaps a staged version into an install with faults set from its
// arguments, and kills itself where a case wants it killed. Its log lines go to its standard output.
#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/InstallTree.h"
#include "platform/Log.h"

namespace {

void killSelf()
{
    std::fflush(stdout);
    std::raise(SIGKILL);
}

// swap <executable> <staging> <kill before step, or -1> <piece whose undo fails, or "">
// The executable's own rename fails whenever an undo is to fail, so that an undo runs.
int swap(const QStringList &arguments)
{
    if (arguments.size() != 4)
        return 2;
    const int killAt = arguments.at(2).toInt();
    const QString stuck = arguments.at(3);
    InstallTree::setStepHookForTesting([killAt, stuck](const InstallTree::Step &step) {
        if (step.index == killAt && !step.undo)
            killSelf();
        if (stuck.isEmpty())
            return 0;
        if (step.piece == QLatin1String("bin/tamso") && step.kind == InstallTree::Step::Kind::rename && !step.undo)
            return EIO;
        return step.undo && step.piece == stuck ? EACCES : 0;
    });
    const std::optional<QString> failure = InstallTree::inspect(arguments.at(0)).swapIn(arguments.at(1));
    std::printf("%s\n", qPrintable(failure.value_or(QStringLiteral("swapped"))));
    return failure ? 1 : 0;
}

} // namespace

int runTestSubprogram(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Log::setSinkForTesting([](Log::Channel, const QString &line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    });
    const QStringList arguments = QCoreApplication::arguments().mid(2);
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("swap"))
        return swap(arguments.mid(1));
    return 2;
}

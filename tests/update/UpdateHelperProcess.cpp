// The updating process of the cases in UpdateProcessesTest: this test program started again with
// "--update-helper" first. It swaps a staged version into an install, or downloads a release, with
// faults set from its arguments, and kills itself where a case wants it killed. Its log lines go to
// its standard output.
#include <QCoreApplication>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "TamsoMac/Core/SelfUpdater.h"
#include "TamsoMac/Core/UpdateDriver.h"
#include "TestHttpServer.h"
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

// Takes every release it is offered, and dies once a megabyte of the archive is in.
class DyingDriver final : public UpdateDriver
{
public:
    void userCheckStarted(Action) override { }
    void updateFound(const UpdateFeed &, Reply reply) override { reply(Choice::install); }
    void noUpdateFound(Action) override { QCoreApplication::exit(3); }
    void updaterFailed(const QString &description, Action) override
    {
        std::printf("%s\n", qPrintable(description));
        QCoreApplication::exit(4);
    }
    void downloadStarted(Action) override { }
    void downloadLengthKnown(quint64) override { }
    void downloadReceived(quint64 bytes) override
    {
        m_received += bytes;
        if (m_received >= 1024 * 1024)
            killSelf();
    }
    void extractionStarted() override { }
    void extractionProgress(double) override { }
    void readyToInstall(Reply) override { }
    void installWaitsForSession() override { }
    void installing(bool, Action) override { }
    void installedAndRelaunching(bool, Action) override { }
    void installationDismissed() override { }
    void updatesManagedElsewhere(Action) override { QCoreApplication::exit(5); }

private:
    quint64 m_received = 0;
};

// download <executable>: a release of seven megabytes from a server of its own.
int download(const QStringList &arguments)
{
    if (arguments.size() != 1)
        return 2;
    const QByteArray archive(7 * 1024 * 1024, 'a');
    UpdateFeed feed;
    feed.version = QStringLiteral("99.0");
    feed.size = archive.size();
    feed.signature = QByteArray(64, 's');
    TestHttpServer server([&](const TestHttpServer::Request &request, TestHttpServer::Responder responder) {
        if (request.path == "/feed.json")
            responder.respond(200, feed.toJson());
        else
            responder.respond(200, archive, "application/octet-stream");
    });
    if (!server.listen())
        return 2;
    feed.url = QUrl(QStringLiteral("http://127.0.0.1:%1/tamso.tar.gz").arg(server.port()));

    SelfUpdater::Settings settings;
    settings.feedUrl = QStringLiteral("http://127.0.0.1:%1/feed.json").arg(server.port());
    settings.publicKey = QString::fromLatin1(QByteArray(32, 'k').toBase64());
    settings.currentVersion = QStringLiteral("1.0");
    settings.executablePath = arguments.at(0);
    DyingDriver driver;
    SelfUpdater updater(settings, &driver);
    QString error;
    if (!updater.start(&error)) {
        std::printf("%s\n", qPrintable(error));
        return 2;
    }
    updater.checkForUpdates();
    QTimer::singleShot(std::chrono::minutes(1), &server, [] { QCoreApplication::exit(6); });
    return QCoreApplication::exec();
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
    if (mode == QLatin1String("download"))
        return download(arguments.mid(1));
    return 2;
}

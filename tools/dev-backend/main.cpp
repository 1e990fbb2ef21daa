// tamso-dev-backend: the local development backend. Run it, point the app at it with the settings
// file it writes, and play the phone's part from its command line (confirm a pairing code, set a
// balance). Nothing it holds survives its exit.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "SocialFixture.h"
#include "TestBackend.h"
#include "platform/Clock.h"

namespace {

// Plain JSON to the values the backend stores: whole numbers become integers.
QVariant toValue(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Double: {
        const double number = json.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 9e15)
            return QVariant::fromValue(static_cast<qint64>(number));
        return number;
    }
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &element : json.toArray())
            list.append(toValue(element));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), toValue(it.value()));
        return map;
    }
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::String:
        return json.toString();
    default:
        return QVariant::fromValue(nullptr);
    }
}

void print(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void ensureUser(TestBackend &backend, const QString &uid)
{
    const QString path = QStringLiteral("users/") + uid;
    if (!backend.document(path)) {
        backend.setDocument(path,
                            {{QStringLiteral("progressTokenBalance"), 1000},
                             {QStringLiteral("progressStreakCurrent"), 1},
                             {QStringLiteral("progressProfileNickname"), uid}});
    }
}

void runCommand(TestBackend &backend, const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString command = words.first();
    if (command == QLatin1String("confirm") && words.size() == 3) {
        ensureUser(backend, words.at(2));
        print(backend.confirmPairing(words.at(1), words.at(2)) ? QStringLiteral("confirmed")
                                                               : QStringLiteral("no open request with that code"));
    } else if (command == QLatin1String("user") && words.size() == 3) {
        ensureUser(backend, words.at(1));
        backend.patchDocument(QStringLiteral("users/") + words.at(1),
                              {{QStringLiteral("progressTokenBalance"), words.at(2).toLongLong()}});
        print(QStringLiteral("balance of %1: %2").arg(words.at(1)).arg(backend.balance(words.at(1))));
    } else if (command == QLatin1String("social") && words.size() == 2) {
        ensureUser(backend, words.at(1));
        SocialFixture::seed(backend, words.at(1), Clock::current().now());
        print(QStringLiteral("friends, friend requests, challenges and ranking data of %1 seeded").arg(words.at(1)));
    } else if (command == QLatin1String("pairing")) {
        print(QString::fromUtf8(QJsonDocument(backend.lastPairingRequest()).toJson(QJsonDocument::Compact)));
    } else if (command == QLatin1String("session") && words.size() == 2) {
        print(QString::fromUtf8(QJsonDocument(backend.hardSession(words.at(1))).toJson(QJsonDocument::Compact)));
    } else if (command == QLatin1String("usage") && words.size() == 2) {
        const QMap<QString, qint64> reported = backend.usageSlots(words.at(1));
        for (auto it = reported.begin(); it != reported.end(); ++it)
            print(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    } else if (command == QLatin1String("docs")) {
        for (const QString &path : backend.documentPaths())
            print(path);
    } else if (command == QLatin1String("log")) {
        for (const TestBackend::LoggedRequest &request : backend.requests())
            print(request.route + (request.detail.isEmpty() ? QString() : QLatin1Char(' ') + request.detail));
    } else if (command == QLatin1String("quit")) {
        QCoreApplication::quit();
    } else {
        print(QStringLiteral(
            "commands: confirm <code or rid> <uid> | user <uid> <balance> | social <uid> | pairing | session <id> | "
            "usage <uid> | docs | log | quit"));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tamso-dev-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves a local cloud backend for tamso on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                        QStringLiteral("port"), QStringLiteral("8088"));
    const QCommandLineOption projectOption(QStringLiteral("project"), QStringLiteral("Project id to serve."),
                                           QStringLiteral("id"), QStringLiteral("demo-tamso"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("JSON file {\"documents\": {\"users/u1\": {...}}} to load."),
                                        QStringLiteral("file"));
    const QCommandLineOption configOption(QStringLiteral("write-config"),
                                          QStringLiteral("Where to write the app's settings file."),
                                          QStringLiteral("file"), QStringLiteral("tamso-dev-backend.json"));
    parser.addOptions({portOption, projectOption, seedOption, configOption});
    parser.process(app);

    TestBackend backend(parser.value(projectOption));
    if (!backend.start(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        print(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(parser.value(portOption)));
        return 1;
    }

    if (parser.isSet(seedOption)) {
        QFile seed(parser.value(seedOption));
        if (!seed.open(QIODevice::ReadOnly)) {
            print(QStringLiteral("cannot read %1").arg(seed.fileName()));
            return 1;
        }
        const QJsonObject documents
            = QJsonDocument::fromJson(seed.readAll()).object().value(QLatin1String("documents")).toObject();
        for (auto it = documents.begin(); it != documents.end(); ++it)
            backend.setDocument(it.key(), toValue(it.value()).toMap());
    }

    // The settings keep the development poll pace of a real deployment, not the tests' quick one.
    CloudConfig config = backend.config();
    const CloudConfig defaults;
    config.documentPollInterval = std::chrono::seconds(5);
    config.queryPollInterval = std::chrono::seconds(15);
    config.firstRetryDelay = defaults.firstRetryDelay;
    config.maxRetryDelay = defaults.maxRetryDelay;
    QFile configFile(parser.value(configOption));
    if (!configFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        print(QStringLiteral("cannot write %1").arg(configFile.fileName()));
        return 1;
    }
    configFile.write(QJsonDocument(config.toJson()).toJson());
    configFile.close();

    print(QStringLiteral("tamso development backend on %1 (project %2)").arg(backend.origin(), backend.projectId()));
    print(QStringLiteral("Start the app against it:"));
    print(QStringLiteral("  TAMSO_CLOUD_CONFIG=%1 build/tamso").arg(QFileInfo(configFile).absoluteFilePath()));
    print(QStringLiteral("Then type: confirm <code> <uid> to link as the phone would (help: any other word)."));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        const QString line = in.readLine();
        if (line.isNull()) {
            input.setEnabled(false);
            return;
        }
        runCommand(backend, line.trimmed());
    });
    return app.exec();
}

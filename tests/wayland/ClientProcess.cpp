#include "ClientProcess.h"

#include <QCoreApplication>

#include "PollUntil.h"

ClientProcess::ClientProcess(const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &environment)
    : m_process(std::make_unique<QProcess>())
{
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

std::unique_ptr<ClientProcess> ClientProcess::waylandWindow(const QByteArray &display, const QString &appId,
                                                            const QStringList &options)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLocal8Bit(display));
    return std::make_unique<ClientProcess>(QStringLiteral(TAMSO_TEST_WLWINDOW),
                                           QStringList {appId, appId + QStringLiteral(" window")} + options,
                                           environment);
}

QProcessEnvironment ClientProcess::xwaylandEnvironment(const QString &xDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), xDisplay);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

std::unique_ptr<ClientProcess> ClientProcess::xwaylandWindow(const QString &xDisplay, const QString &className)
{
    return std::make_unique<ClientProcess>(
        QStringLiteral(TAMSO_TEST_WINDOW),
        QStringList {QStringLiteral("--class"), className, QStringLiteral("--instance"), className.toLower(),
                     QStringLiteral("--title"), className + QStringLiteral(" window")},
        xwaylandEnvironment(xDisplay));
}

std::unique_ptr<ClientProcess> ClientProcess::shield(const QProcessEnvironment &environment)
{
    return std::make_unique<ClientProcess>(QCoreApplication::applicationFilePath(),
                                           QStringList {QStringLiteral(TAMSO_TEST_SUBPROGRAM)}, environment);
}

ClientProcess::~ClientProcess()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Both test windows end when their input closes; a stuck one is killed.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(2000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

bool ClientProcess::start()
{
    m_process->start();
    if (!m_process->waitForStarted(15000))
        return false;
    return pollUntil(
        [this] {
            readLines();
            for (const QString &line : std::as_const(m_lines)) {
                if (line == QLatin1String("ready") || line.startsWith(QLatin1String("ready ")))
                    return true;
            }
            return false;
        },
        std::chrono::seconds(15), std::chrono::milliseconds(20));
}

bool ClientProcess::waitForLine(const QString &line, std::chrono::milliseconds limit)
{
    return pollUntil(
        [&] {
            readLines();
            return m_lines.contains(line);
        },
        limit, std::chrono::milliseconds(20));
}

void ClientProcess::send(const QString &line)
{
    m_process->write(line.toUtf8() + '\n');
    m_process->waitForBytesWritten(5000);
}

bool ClientProcess::waitForLineCount(const QString &line, qsizetype count, std::chrono::milliseconds limit)
{
    return pollUntil(
        [&] {
            readLines();
            return m_lines.count(line) >= count;
        },
        limit, std::chrono::milliseconds(20));
}

bool ClientProcess::waitForExit(std::chrono::milliseconds limit)
{
    return pollUntil([this] { return m_process->state() == QProcess::NotRunning; }, limit,
                     std::chrono::milliseconds(20));
}

void ClientProcess::kill()
{
    m_process->kill();
    m_process->waitForFinished(5000);
}

const QStringList &ClientProcess::lines()
{
    readLines();
    return m_lines;
}

void ClientProcess::readLines()
{
    m_pending += m_process->readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
    }
}

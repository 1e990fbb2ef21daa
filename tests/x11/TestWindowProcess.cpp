#include "TestWindowProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "PollUntil.h"

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() >= limit.count())
            return false;
        processEventsFor(std::chrono::milliseconds(5));
    }
    return true;
}

TestWindowProcess::TestWindowProcess(QStringList arguments)
    : m_arguments(std::move(arguments))
    , m_process(std::make_unique<QProcess>())
{
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(QProcess::nullDevice());
}

TestWindowProcess::~TestWindowProcess()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

bool TestWindowProcess::start()
{
    m_process->start(QStringLiteral(TAMSO_TEST_WINDOW), m_arguments);
    if (!m_process->waitForStarted(3000))
        return false;
    return waitUntil([this] {
               readLines();
               for (const QString &line : std::as_const(m_lines)) {
                   if (line.startsWith(QLatin1String("ready "))) {
                       m_window = xcb_window_t(line.mid(6).toULongLong());
                       return true;
                   }
               }
               return m_process->state() == QProcess::NotRunning;
           })
        && m_window != XCB_WINDOW_NONE;
}

void TestWindowProcess::send(const QString &command)
{
    m_process->write((command + u'\n').toUtf8());
}

void TestWindowProcess::readLines()
{
    m_pending += m_process->readAllStandardOutput();
    qsizetype newline;
    while ((newline = m_pending.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_pending.left(newline));
        m_pending.remove(0, newline + 1);
    }
}

bool TestWindowProcess::hasLine(const QString &line)
{
    readLines();
    return m_lines.contains(line);
}

bool TestWindowProcess::waitForLine(const QString &line, std::chrono::milliseconds limit)
{
    return waitUntil([&] { return hasLine(line); }, limit);
}

bool TestWindowProcess::waitForExit(std::chrono::milliseconds limit)
{
    return waitUntil([this] { return m_process->state() == QProcess::NotRunning; }, limit);
}

const QStringList &TestWindowProcess::lines()
{
    readLines();
    return m_lines;
}

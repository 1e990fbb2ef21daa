#include "A11yTestSession.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QUuid>

namespace {

constexpr int kStartMs = 5000;
constexpr int kCallMs = 3000;

// The system's shared data (settings schemas, services, icons), which the tests' own XDG folders may
// have hidden from this process; the desktop's services and the browsers cannot start without it.
QString systemDataDirs()
{
    return QStringLiteral("/usr/local/share:/usr/share");
}

} // namespace

A11yTestSession::A11yTestSession()
    : m_connectionName(QStringLiteral("a11y-test-session-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QDir root(m_folder.path());
    for (const char *name : {"home", "config", "data", "cache", "runtime"})
        root.mkpath(QString::fromLatin1(name));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Without a display the accessibility bus service leaves the X server's root window alone, which
    // the other tests' applications read.
    QProcessEnvironment daemonEnvironment = QProcessEnvironment::systemEnvironment();
    daemonEnvironment.remove(QStringLiteral("DISPLAY"));
    daemonEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    daemonEnvironment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    daemonEnvironment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    daemonEnvironment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    daemonEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    daemonEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    daemonEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    daemonEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    daemonEnvironment.insert(QStringLiteral("XDG_DATA_DIRS"), systemDataDirs());
    m_daemon.setProcessEnvironment(daemonEnvironment);
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(kStartMs)) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return;
    }
    const QDeadlineTimer deadline(kStartMs);
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon printed no address");
        return;
    }
    if (!QDBusConnection::connectToBus(m_address, m_connectionName).isConnected()) {
        m_error = QStringLiteral("cannot connect to the private session bus");
        return;
    }
    const QDBusMessage reply
        = bus().call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                    QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                     QDBus::Block, kCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        m_error = QStringLiteral("no accessibility bus service: ") + reply.errorMessage();
        return;
    }
    m_accessibilityBusAddress = reply.arguments().constFirst().toString();
    m_valid = true;
}

A11yTestSession::~A11yTestSession()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(1000);
        }
    }
}

QDBusConnection A11yTestSession::bus() const
{
    return QDBusConnection(m_connectionName);
}

QProcessEnvironment A11yTestSession::environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QDir root(m_folder.path());
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), systemDataDirs());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // A browser may look for the accessibility bus on the X server first, where the shared test
    // session's service announces its own; this pins it to ours.
    environment.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), m_accessibilityBusAddress);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

bool A11yTestSession::setAccessibility(bool on)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                         QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    message << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
            << QVariant::fromValue(QDBusVariant(on));
    return bus().call(message, QDBus::Block, kCallMs).type() == QDBusMessage::ReplyMessage;
}

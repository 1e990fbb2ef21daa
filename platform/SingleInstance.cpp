#include "platform/SingleInstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/linux/ProcessIdentity.h"
#include "platform/linux/ProcessLock.h"

namespace {

const QByteArray kActivate = "activate\n";

// Only this user may ask us for anything: the runtime folder is private already, and the peer's
// credentials are checked all the same.
bool peerIsThisUser(const QLocalSocket *socket)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == ::getuid();
}

} // namespace

QString SingleInstance::application()
{
    return QStringLiteral("tamso");
}

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_lock(std::make_unique<ProcessLock>(lockPath(name)))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::claim()
{
    return m_lock->tryLock();
}

bool SingleInstance::isClaimed() const
{
    return m_lock->isLocked();
}

bool SingleInstance::listenForActivation()
{
    if (!isClaimed())
        return false;
    if (m_server)
        return true;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whatever socket lies there was left by an instance that is gone: we hold the lock.
    QLocalServer::removeServer(socketPath(m_name));
    if (!m_server->listen(socketPath(m_name))) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] { acceptConnections(); });
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket)) {
            socket->abort();
            continue;
        }
        const auto handle = [this, socket] {
            if (socket->bytesAvailable() < kActivate.size())
                return;
            const bool asked = socket->read(kActivate.size()) == kActivate;
            socket->disconnectFromServer();
            if (asked)
                emit activationRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle();
    }
}

void SingleInstance::releaseOnPurpose()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    m_lock->unlockAndRemove();
}

bool SingleInstance::isRunning(const QString &name)
{
    const std::optional<pid_t> holder = ProcessLock::holder(lockPath(name));
    const std::optional<ProcessIdentity> process = holder ? ProcessIdentity::of(*holder) : std::nullopt;
    return process && process->runsOwnExecutable();
}

bool SingleInstance::endedWithoutRelease(const QString &name)
{
    return QFile::exists(lockPath(name)) && !ProcessLock::holder(lockPath(name));
}

bool SingleInstance::requestActivation(const QString &name, std::chrono::milliseconds timeout)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(name));
    const int ms = static_cast<int>(timeout.count());
    if (!socket.waitForConnected(ms))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(ms))
        return false;
    // The instance hangs up once it has read the request.
    socket.waitForDisconnected(ms);
    return true;
}

QString SingleInstance::lockPath(const QString &name)
{
    return Paths::runtime() + QLatin1Char('/') + name + QStringLiteral(".lock");
}

QString SingleInstance::socketPath(const QString &name)
{
    return Paths::runtime() + QLatin1Char('/') + name + QStringLiteral(".socket");
}

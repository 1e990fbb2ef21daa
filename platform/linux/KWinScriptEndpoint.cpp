#include "platform/linux/KWinScriptEndpoint.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QRandomGenerator>

KWinScriptEndpoint::KWinScriptEndpoint(const QDBusConnection &bus, const QString &kwinService, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    m_watcher = new QDBusServiceWatcher(kwinService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) {
                m_kwinOwner = owner;
                m_requests.clear();
                answerWaiting();
                emit kwinChanged();
            });
    if (QDBusConnectionInterface *daemon = m_bus.interface()) {
        const QDBusReply<QString> owner = daemon->serviceOwner(kwinService);
        if (owner.isValid())
            m_kwinOwner = owner.value();
    }
}

KWinScriptEndpoint::~KWinScriptEndpoint()
{
    answerWaiting();
}

bool KWinScriptEndpoint::fromOurScript(const QString &token)
{
    if (!calledFromDBus())
        return false;
    if (m_kwinOwner.isEmpty() || message().service() != m_kwinOwner) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only KWin may call this"));
        return false;
    }
    // Compared in full whatever differs first, so the time taken tells nothing of the token.
    const QByteArray given = token.toLatin1();
    unsigned char difference = given.size() == m_token.size() ? 0 : 1;
    for (qsizetype i = 0; i < m_token.size(); ++i)
        difference |= static_cast<unsigned char>(m_token.at(i) ^ (i < given.size() ? given.at(i) : 0));
    if (m_token.isEmpty() || difference != 0) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only our own script may call this"));
        return false;
    }
    return true;
}

void KWinScriptEndpoint::setToken(const QString &token)
{
    m_token = token.toLatin1();
    // A call the script before left waiting gets nothing more: the requests are for the new one.
    m_waitLimit.cancel();
    if (m_waiting.type() == QDBusMessage::MethodCallMessage)
        m_bus.send(m_waiting.createReply(QVariant(QStringList())));
    m_waiting = QDBusMessage();
}

QString KWinScriptEndpoint::makeToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

void KWinScriptEndpoint::request(const QString &action, const QString &windowId)
{
    m_requests << action << windowId;
    answerWaiting();
}

void KWinScriptEndpoint::answerWaiting()
{
    m_waitLimit.cancel();
    if (m_waiting.type() != QDBusMessage::MethodCallMessage)
        return;
    m_bus.send(m_waiting.createReply(QVariant(m_requests)));
    m_requests.clear();
    m_waiting = QDBusMessage();
}

void KWinScriptEndpoint::windowAdded(const QString &token, const QString &id, const QString &desktopFileName,
                                     const QString &resourceClass, const QString &title, const QString &processId)
{
    if (fromOurScript(token))
        emit added(id, desktopFileName, resourceClass, title, processId);
}

void KWinScriptEndpoint::windowChanged(const QString &token, const QString &id, const QString &desktopFileName,
                                       const QString &resourceClass, const QString &title)
{
    if (fromOurScript(token))
        emit changed(id, desktopFileName, resourceClass, title);
}

void KWinScriptEndpoint::windowRemoved(const QString &token, const QString &id)
{
    if (fromOurScript(token))
        emit removed(id);
}

void KWinScriptEndpoint::windowActivated(const QString &token, const QString &id)
{
    if (fromOurScript(token))
        emit activated(id);
}

QStringList KWinScriptEndpoint::takeRequests(const QString &token)
{
    if (!fromOurScript(token))
        return {};
    emit scriptCalled();
    if (!m_requests.isEmpty()) {
        const QStringList requests = m_requests;
        m_requests.clear();
        return requests;
    }
    // One call waits at a time: a newer one (a reloaded script) replaces the older.
    answerWaiting();
    setDelayedReply(true);
    m_waiting = message();
    m_waitLimit = Scheduler::current().after(WaitLimit, this, [this] { answerWaiting(); });
    return {};
}

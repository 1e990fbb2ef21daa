#include "platform/linux/KWinScriptEndpoint.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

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

bool KWinScriptEndpoint::fromKWin()
{
    if (!calledFromDBus())
        return false;
    if (m_kwinOwner.isEmpty() || message().service() != m_kwinOwner) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only KWin may call this"));
        return false;
    }
    return true;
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

void KWinScriptEndpoint::windowAdded(const QString &id, const QString &desktopFileName, const QString &resourceClass,
                                     const QString &title, const QString &processId)
{
    if (fromKWin())
        emit added(id, desktopFileName, resourceClass, title, processId);
}

void KWinScriptEndpoint::windowChanged(const QString &id, const QString &desktopFileName, const QString &resourceClass,
                                       const QString &title)
{
    if (fromKWin())
        emit changed(id, desktopFileName, resourceClass, title);
}

void KWinScriptEndpoint::windowRemoved(const QString &id)
{
    if (fromKWin())
        emit removed(id);
}

void KWinScriptEndpoint::windowActivated(const QString &id)
{
    if (fromKWin())
        emit activated(id);
}

QStringList KWinScriptEndpoint::takeRequests()
{
    if (!fromKWin())
        return {};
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

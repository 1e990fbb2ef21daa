#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

#include "platform/Scheduler.h"

class QDBusServiceWatcher;

// The D-Bus object our KWin script reports to and fetches our requests from. Only KWin's own
// connection (the current owner of org.kde.KWin) may call it: a call from any other client of the
// session bus is refused, so nobody else can feed the window list or learn of the requests. Every
// script KWin runs calls out on that same connection, so each call must also carry the token made for
// this start and written into our copy of the script alone; a script someone else loaded is refused.
class KWinScriptEndpoint final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KWinScriptEndpoint)
    Q_CLASSINFO("D-Bus Interface", "com.tamso.mac.KWinScript")

public:
    static constexpr const char *Service = "com.tamso.mac.KWinScript";
    static constexpr const char *Path = "/KWinScript";
    static constexpr const char *KWinService = "org.kde.KWin";
    // The bus ends a call unanswered after 25 s; the script's call is answered before that.
    static constexpr std::chrono::milliseconds WaitLimit {20000};

    // kwinService: the name whose owner may call (KWin's but in tests).
    explicit KWinScriptEndpoint(const QDBusConnection &bus, const QString &kwinService = QLatin1String(KWinService),
                                QObject *parent = nullptr);
    ~KWinScriptEndpoint() override;

    // Whether KWin runs on the bus (its owner is whom calls are accepted from).
    bool hasKWin() const { return !m_kwinOwner.isEmpty(); }
    // Passes a request to the script: at once while its call waits, else with its next call.
    void request(const QString &action, const QString &windowId);
    // The token a call must carry from now on (a new one for each script loaded); empty refuses all.
    void setToken(const QString &token);
    // A new random token, for the script about to be loaded.
    static QString makeToken();

public slots:
    void windowAdded(const QString &token, const QString &id, const QString &desktopFileName,
                     const QString &resourceClass, const QString &title, const QString &processId);
    void windowChanged(const QString &token, const QString &id, const QString &desktopFileName,
                       const QString &resourceClass, const QString &title);
    void windowRemoved(const QString &token, const QString &id);
    void windowActivated(const QString &token, const QString &id);
    // Action and window id, one pair after the other; answered later when nothing waits.
    QStringList takeRequests(const QString &token);

signals:
    void added(const QString &id, const QString &desktopFileName, const QString &resourceClass, const QString &title,
               const QString &processId);
    void changed(const QString &id, const QString &desktopFileName, const QString &resourceClass, const QString &title);
    void removed(const QString &id);
    void activated(const QString &id);
    // KWin went away or another process took its name: what it told is void.
    void kwinChanged();
    // Our script asked for requests: it runs.
    void scriptCalled();

private:
    // True for a call from KWin with our script's token; anything else gets an error reply.
    bool fromOurScript(const QString &token);
    void answerWaiting();

    QDBusConnection m_bus;
    QString m_kwinOwner;
    QByteArray m_token;
    QDBusServiceWatcher *m_watcher = nullptr;
    QStringList m_requests;
    QDBusMessage m_waiting;
    ScheduledTask m_waitLimit;
};

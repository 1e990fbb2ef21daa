#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class ProcessLock;
class QLocalServer;

// One instance of a role per user: the application, or the watchdog. The instance holds a lock in
// the runtime folder of the login session; whether the role runs is asked of that lock (held by a
// live process of this user running our executable), never of process names, which anyone can take.
//
// The application also listens beside its lock, so that a second start can ask it to come to the
// front instead of opening a second window.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // The application's own role.
    static QString application();

    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the role's lock. True when this process is now the one instance (also when it already
    // was); false when another process holds it.
    bool claim();
    bool isClaimed() const;
    // Hears activation requests from later starts (emits activationRequested). Needs claim().
    bool listenForActivation();
    // Ends the role on purpose: the lock goes, and with it its file, so whoever keeps the role alive
    // can tell this end from a kill (which leaves the file behind).
    void releaseOnPurpose();

    // Whether a live process of this user running our executable holds the role's lock.
    static bool isRunning(const QString &name);
    // Whether the role's lock file is there without a holder: its last holder did not end on purpose.
    static bool endedWithoutRelease(const QString &name);
    // Asks the running instance to come to the front. False when none answered within the timeout.
    static bool requestActivation(const QString &name, std::chrono::milliseconds timeout);

    static QString lockPath(const QString &name);
    static QString socketPath(const QString &name);

signals:
    void activationRequested();

private:
    void acceptConnections();

    QString m_name;
    std::unique_ptr<ProcessLock> m_lock;
    QLocalServer *m_server = nullptr;
};

#include "platform/linux/LinuxNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>

#include "platform/Log.h"

namespace {

// Servers that speak markup read the body as such; escaping keeps a text's "<" a "<".
QString plainBody(const QString &body)
{
    return body.toHtmlEscaped();
}

} // namespace

LinuxNotifications::LinuxNotifications() = default;

LinuxNotifications::~LinuxNotifications() = default;

void LinuxNotifications::post(const QString &title, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        reportFailure(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QString desktopEntry = QGuiApplication::desktopFileName();
    QString appName = QGuiApplication::applicationDisplayName();
    if (appName.isEmpty())
        appName = QCoreApplication::applicationName();
    QVariantMap hints;
    hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    if (!desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    call << appName << uint(0) << desktopEntry << title << plainBody(body) << QStringList() << hints << int(-1);
    // Without a reply within this time the service is taken as absent; nothing waits for it meanwhile.
    constexpr int timeoutMs = 10'000;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            reportFailure(reply.error().name() + QStringLiteral(": ") + reply.error().message());
            return;
        }
        emit delivered(reply.value());
    });
}

void LinuxNotifications::reportFailure(const QString &error)
{
    if (!m_loggedFailure) {
        m_loggedFailure = true;
        Log::system(QStringLiteral("TamsoMac: Notifications unavailable: ") + error);
    }
    emit failed(error);
}

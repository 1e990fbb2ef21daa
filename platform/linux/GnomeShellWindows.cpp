#include "platform/linux/GnomeShellWindows.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>

#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Scheduler.h"
#include "platform/linux/GnomeShellExtensionsProxy.h"
#include "platform/linux/GnomeShellWindowsProxy.h"

namespace {

// The shell's window ids, as the list keys them; 0 is no window.
QString keyOf(quint64 shellId)
{
    return shellId == 0 ? QString() : QString::number(shellId);
}

} // namespace

GnomeShellWindows::GnomeShellWindows(const QDBusConnection &bus, Notifications *notifications, QObject *parent)
    : CompositorWindows(parent)
    , m_notifications(notifications)
    , m_proxy(std::make_unique<GnomeShellWindowsProxy>(bus, nullptr))
    , m_extensions(std::make_unique<GnomeShellExtensionsProxy>(bus, nullptr))
    , m_shellWatcher(new QDBusServiceWatcher(QLatin1String(GnomeShellWindowsProxy::Service), bus,
                                             QDBusServiceWatcher::WatchForOwnerChange, this))
    , m_windows(this)
{
    m_proxy->setTimeout(CallTimeoutMs);
    m_extensions->setTimeout(CallTimeoutMs);
    connect(m_proxy.get(), &GnomeShellWindowsProxy::WindowChanged, this,
            [this](const ShellWindow &window) { apply(window); });
    connect(m_proxy.get(), &GnomeShellWindowsProxy::WindowRemoved, this, [this](qulonglong id) { remove(id); });
    connect(m_proxy.get(), &GnomeShellWindowsProxy::FocusChanged, this, [this](qulonglong id) { focus(id); });
    connect(m_extensions.get(), &GnomeShellExtensionsProxy::ExtensionStateChanged, this,
            [this](const QString &uuid, const QVariantMap &state) {
                if (uuid != QLatin1String(ExtensionUuid) && uuid != QLatin1String(ModuleExtensionUuid))
                    return;
                if (state.value(QStringLiteral("state")).toInt() == GnomeShellExtensionsProxy::StateEnabled)
                    connectToExtension();
                else
                    forgetWindows();
            });
    // A shell that restarts (or goes) takes the extension's state with it.
    connect(m_shellWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                forgetWindows();
                if (!newOwner.isEmpty())
                    connectToExtension();
            });
    connectToExtension();
}

GnomeShellWindows::~GnomeShellWindows() = default;

QString GnomeShellWindows::appIdOf(const ShellWindow &window)
{
    if (!window.sandboxedAppId.isEmpty())
        return window.sandboxedAppId;
    if (!window.gtkApplicationId.isEmpty())
        return window.gtkApplicationId;
    return window.wmClass;
}

QString GnomeShellWindows::extensionUuidFor(const QString &shellVersion)
{
    bool known = false;
    const int major = shellVersion.section(QLatin1Char('.'), 0, 0).toInt(&known);
    return QLatin1String(known && major < 45 ? ExtensionUuid : ModuleExtensionUuid);
}

QString GnomeShellWindows::extensionUuid() const
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(m_extensions->service(), m_extensions->path(),
                                         QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << m_extensions->interface() << QStringLiteral("ShellVersion");
    const QDBusReply<QDBusVariant> version = m_extensions->connection().call(call, QDBus::Block, CallTimeoutMs);
    return extensionUuidFor(version.isValid() ? version.value().variant().toString() : QString());
}

void GnomeShellWindows::connectToExtension()
{
    // Subscribed first, so that nothing that changes while the list is read is missed.
    const QDBusMessage subscribed = m_proxy->call(QStringLiteral("Subscribe"));
    const QDBusReply<QList<ShellWindow>> listed = subscribed.type() == QDBusMessage::ReplyMessage
        ? m_proxy->call(QStringLiteral("ListWindows"))
        : QDBusReply<QList<ShellWindow>>(subscribed);
    if (!listed.isValid()) {
        if (m_connected)
            Log::system(QStringLiteral("TamsoMac: the GNOME Shell extension stopped answering: ")
                        + listed.error().message());
        forgetWindows();
        // A shell busy for a moment (starting, at login) is asked again; one without the extension
        // says so when it starts it.
        if (listed.error().type() == QDBusError::NoReply || listed.error().type() == QDBusError::Timeout)
            m_retry = Scheduler::current().after(RetryAfter, this, [this] {
                if (!m_connected)
                    connectToExtension();
            });
        return;
    }
    const bool wasConnected = m_connected;
    m_connected = true;
    if (!wasConnected)
        Log::system(QStringLiteral("TamsoMac: following windows through the GNOME Shell extension"));
    QStringList listedKeys;
    for (const ShellWindow &window : listed.value()) {
        listedKeys << keyOf(window.id);
        apply(window);
        if (window.focused)
            focus(window.id);
    }
    for (const QString &key : m_windows.keys()) {
        if (!listedKeys.contains(key))
            m_windows.remove(key);
    }
}

void GnomeShellWindows::forgetWindows()
{
    m_connected = false;
    m_windows.clear();
}

void GnomeShellWindows::apply(const ShellWindow &window)
{
    if (m_connected)
        m_windows.update(keyOf(window.id), appIdOf(window), window.title, ProcessId(window.processId));
}

void GnomeShellWindows::remove(quint64 shellId)
{
    m_windows.remove(keyOf(shellId));
}

void GnomeShellWindows::focus(quint64 shellId)
{
    if (m_connected)
        m_windows.activate(keyOf(shellId));
}

QList<CompositorWindows::Window> GnomeShellWindows::windows() const
{
    return m_windows.windows();
}

CompositorWindows::Window GnomeShellWindows::active() const
{
    return m_windows.active();
}

bool GnomeShellWindows::callWithWindow(const char *method, quint64 id)
{
    const QString key = m_windows.keyOf(id);
    if (!m_connected || key.isEmpty())
        return false;
    const QDBusReply<bool> reply = m_proxy->call(QLatin1String(method), QVariant::fromValue(key.toULongLong()));
    return reply.isValid() && reply.value();
}

bool GnomeShellWindows::close(quint64 id)
{
    return callWithWindow("Close", id);
}

bool GnomeShellWindows::minimize(quint64 id)
{
    return callWithWindow("Minimize", id);
}

bool GnomeShellWindows::activate(quint64 id)
{
    return callWithWindow("Activate", id);
}

bool GnomeShellWindows::holdKeyboard(const QString &role)
{
    if (!m_connected)
        return false;
    const QDBusReply<bool> reply = m_proxy->call(QStringLiteral("HoldKeyboard"), role);
    return reply.isValid() && reply.value();
}

bool GnomeShellWindows::lendKeyboard(const QString &role, bool lend)
{
    if (!m_connected)
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(m_proxy->service(), m_proxy->path(), m_proxy->interface(),
                                                       QStringLiteral("LendKeyboard"));
    call << role << lend;
    const QDBusReply<bool> reply = m_proxy->connection().call(call, QDBus::Block, LendTimeoutMs);
    return reply.isValid() && reply.value();
}

void GnomeShellWindows::releaseKeyboard(const QString &role)
{
    if (m_connected)
        m_proxy->call(QStringLiteral("ReleaseKeyboard"), role);
}

bool GnomeShellWindows::sendCloseTab(ProcessId target)
{
    if (!m_connected || target <= 0 || target > std::numeric_limits<quint32>::max())
        return false;
    const QDBusReply<bool> reply = m_proxy->call(QStringLiteral("SendCloseTab"), QVariant::fromValue(quint32(target)));
    return reply.isValid() && reply.value();
}

void GnomeShellWindows::requestTrust()
{
    if (m_connected)
        return;
    const QDBusPendingCall call = m_extensions->asyncCall(QStringLiteral("EnableExtension"), extensionUuid());
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<bool> reply = *finished;
        if (reply.isError()) {
            tellHowToEnable(reply.error().message());
        } else if (!reply.value()) {
            // The shell knows only the extensions it found when it started.
            tellHowToEnable(QStringLiteral("the shell does not know it yet"));
        } else {
            // The shell starts it once the setting it just changed comes back; its start is heard as a
            // state change. One that does not start (made for another GNOME version, or failing) is
            // told as such.
            m_startCheck = Scheduler::current().after(StartWait, this, [this] {
                if (!m_connected)
                    tellHowToEnable(stateDescription());
            });
        }
    });
}

QString GnomeShellWindows::stateDescription() const
{
    const QDBusReply<QVariantMap> info = m_extensions->call(QStringLiteral("GetExtensionInfo"), extensionUuid());
    if (!info.isValid())
        return info.error().message();
    // The shell's own numbers.
    switch (info.value().value(QStringLiteral("state")).toInt()) {
    case 3:
        return QStringLiteral("it failed: ") + info.value().value(QStringLiteral("error")).toString();
    case 4:
        return QStringLiteral("it is not made for this version of GNOME");
    default:
        return QStringLiteral("it did not start");
    }
}

void GnomeShellWindows::tellHowToEnable(const QString &why)
{
    const QString message = QStringLiteral("Tamso needs its GNOME Shell extension to see which app is in front. If "
                                           "Tamso was installed after you logged in, log out and back in, then turn "
                                           "the extension on with: gnome-extensions enable %1")
                                .arg(extensionUuid());
    Log::system(QStringLiteral("TamsoMac: the GNOME Shell extension could not be enabled (") + why
                + QStringLiteral("). ") + message);
    if (m_notifications)
        m_notifications->post(QStringLiteral("Tamso"), message);
}

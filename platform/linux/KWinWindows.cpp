#include "platform/linux/KWinWindows.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QFileInfo>

#include <climits>

#include "platform/InstallTree.h"
#include "platform/Log.h"
#include "platform/linux/KWinScriptEndpoint.h"

namespace {

constexpr int CallTimeoutMs = 2000;

QString appIdOf(const QString &desktopFileName, const QString &resourceClass)
{
    // A Wayland window's desktop file name is its app id; an X11 window has one only when it names its
    // GTK application or desktop entry, else its class serves, as on X11.
    return !desktopFileName.isEmpty() ? desktopFileName : resourceClass;
}

ProcessId processIdOf(const QString &text)
{
    bool ok = false;
    const qint64 pid = text.toLongLong(&ok);
    return ok && pid > 0 && pid <= INT_MAX ? pid : 0;
}

} // namespace

KWinWindows::KWinWindows(const QDBusConnection &bus, const QString &scriptPath, QObject *parent)
    : CompositorWindows(parent)
    , m_bus(bus)
    , m_endpoint(new KWinScriptEndpoint(bus, QLatin1String(KWinScriptEndpoint::KWinService), this))
{
    connect(m_endpoint, &KWinScriptEndpoint::added, this, &KWinWindows::handleAdded);
    connect(m_endpoint, &KWinScriptEndpoint::changed, this, &KWinWindows::handleChanged);
    connect(m_endpoint, &KWinScriptEndpoint::removed, this, &KWinWindows::handleRemoved);
    connect(m_endpoint, &KWinScriptEndpoint::activated, this, &KWinWindows::handleActivated);
    // A KWin that comes back has none of our script's windows and no script.
    connect(m_endpoint, &KWinScriptEndpoint::kwinChanged, this, [this] {
        m_running = false;
        clear();
    });
    if (!m_bus.isConnected() || !m_endpoint->hasKWin()) {
        Log::system(QStringLiteral("TamsoMac: KWin is not on the session bus; its windows cannot be followed"));
        return;
    }
    if (!m_bus.registerService(QLatin1String(KWinScriptEndpoint::Service))) {
        Log::system(QStringLiteral("TamsoMac: another process holds %1; KWin's windows cannot be followed")
                        .arg(QLatin1String(KWinScriptEndpoint::Service)));
        return;
    }
    m_registered = true;
    if (!m_bus.registerObject(QLatin1String(KWinScriptEndpoint::Path), m_endpoint, QDBusConnection::ExportAllSlots)) {
        Log::system(QStringLiteral("TamsoMac: the KWin script's D-Bus object cannot be registered"));
        return;
    }
    start(scriptPath);
}

KWinWindows::~KWinWindows()
{
    // Waited for, so that it is sent before the app ends: a script left loaded would call a name that
    // nobody owns on every window event.
    if (m_running) {
        m_bus.call(
            QDBusMessage::createMethodCall(QLatin1String(KWinScriptEndpoint::KWinService), QStringLiteral("/Scripting"),
                                           QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"))
                << QLatin1String(PluginName),
            QDBus::Block, CallTimeoutMs);
    }
    if (m_registered) {
        m_bus.unregisterObject(QLatin1String(KWinScriptEndpoint::Path));
        m_bus.unregisterService(QLatin1String(KWinScriptEndpoint::Service));
    }
}

QString KWinWindows::installedScript()
{
    const InstallTree tree = InstallTree::inspect(QCoreApplication::applicationFilePath());
    if (tree.kind() != InstallTree::Kind::notInstalled) {
        const QString installed = tree.resourcesPath() + QStringLiteral("/kwin/windows.js");
        if (QFileInfo(installed).isFile())
            return installed;
    }
    return QStringLiteral(TAMSO_KWIN_SCRIPT_BUILD_PATH);
}

void KWinWindows::start(const QString &scriptPath)
{
    const auto call
        = [this](const QString &path, const QString &interface, const QString &method, const QVariantList &arguments) {
              QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(KWinScriptEndpoint::KWinService),
                                                                    path, interface, method);
              message.setArguments(arguments);
              return m_bus.call(message, QDBus::Block, CallTimeoutMs);
          };
    const QString scripting = QStringLiteral("org.kde.kwin.Scripting");
    // A copy left loaded by an earlier run would report to us twice.
    call(QStringLiteral("/Scripting"), scripting, QStringLiteral("unloadScript"), {QLatin1String(PluginName)});
    const QDBusMessage loaded = call(QStringLiteral("/Scripting"), scripting, QStringLiteral("loadScript"),
                                     {scriptPath, QLatin1String(PluginName)});
    const int id = loaded.type() == QDBusMessage::ReplyMessage && !loaded.arguments().isEmpty()
        ? loaded.arguments().constFirst().toInt()
        : -1;
    if (id < 0) {
        Log::system(QStringLiteral("TamsoMac: KWin did not load the window script %1: %2")
                        .arg(scriptPath, loaded.errorMessage()));
        return;
    }
    // KWin 5 places a loaded script at /<id>, KWin 6 at /Scripting/Script<id>.
    QDBusMessage ran;
    for (const QString &path : {QStringLiteral("/%1").arg(id), QStringLiteral("/Scripting/Script%1").arg(id)}) {
        ran = call(path, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"), {});
        if (ran.type() == QDBusMessage::ReplyMessage)
            break;
    }
    if (ran.type() != QDBusMessage::ReplyMessage) {
        Log::system(QStringLiteral("TamsoMac: KWin did not run the window script: %1").arg(ran.errorMessage()));
        call(QStringLiteral("/Scripting"), scripting, QStringLiteral("unloadScript"), {QLatin1String(PluginName)});
        return;
    }
    m_running = true;
    // KWin answers once the script has run, and the windows it reported on the way are here by then.
    catchUp();
}

bool KWinWindows::isAvailable() const
{
    return m_running && m_endpoint->hasKWin();
}

bool KWinWindows::catchUp()
{
    if (!isAvailable())
        return false;
    // Answered on KWin's main thread, after every report the script sent before; those calls are
    // queued to the endpoint before the answer arrives.
    const QDBusMessage reply = m_bus.call(
        QDBusMessage::createMethodCall(QLatin1String(KWinScriptEndpoint::KWinService), QStringLiteral("/KWin"),
                                       QStringLiteral("org.kde.KWin"), QStringLiteral("currentDesktop")),
        QDBus::Block, CallTimeoutMs);
    QCoreApplication::sendPostedEvents(m_endpoint, QEvent::MetaCall);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QList<CompositorWindows::Window> KWinWindows::windows() const
{
    QList<Window> list;
    list.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        list << entry.window;
    return list;
}

CompositorWindows::Window KWinWindows::active() const
{
    for (const Entry &entry : m_entries) {
        if (entry.window.activated)
            return entry.window;
    }
    return {};
}

bool KWinWindows::close(quint64 id)
{
    return request("close", id);
}

bool KWinWindows::minimize(quint64 id)
{
    return request("minimize", id);
}

bool KWinWindows::request(const char *action, quint64 id)
{
    if (!isAvailable())
        return false;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.window.id == id) {
            m_endpoint->request(QLatin1String(action), entry.key);
            return true;
        }
    }
    return false;
}

KWinWindows::Entry *KWinWindows::find(const QString &key)
{
    for (Entry &entry : m_entries) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// Each handler changes the list first and signals last: a receiver may catch up again, which hands
// the next report in before the signal returns.
void KWinWindows::handleAdded(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                              const QString &title, const QString &processId)
{
    if (key.isEmpty())
        return;
    if (find(key)) {
        handleChanged(key, desktopFileName, resourceClass, title);
        return;
    }
    Entry entry;
    entry.key = key;
    entry.window.id = m_nextId++;
    entry.window.appId = appIdOf(desktopFileName, resourceClass);
    entry.window.title = title;
    entry.window.processId = processIdOf(processId);
    // KWin may tell of the activation first.
    entry.window.activated = key == m_activeKey;
    m_entries << entry;
    emit windowAdded(entry.window.id);
    if (entry.window.activated)
        emit windowActivated(entry.window.id);
}

void KWinWindows::handleChanged(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                                const QString &title)
{
    Entry *entry = find(key);
    if (!entry)
        return;
    const quint64 id = entry->window.id;
    const bool retitled = entry->window.title != title;
    entry->window.appId = appIdOf(desktopFileName, resourceClass);
    entry->window.title = title;
    if (retitled)
        emit titleChanged(id);
}

void KWinWindows::handleRemoved(const QString &key)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key == key) {
            const quint64 id = m_entries.takeAt(i).window.id;
            emit windowClosed(id);
            return;
        }
    }
}

void KWinWindows::handleActivated(const QString &key)
{
    m_activeKey = key;
    quint64 newlyActive = 0;
    for (Entry &entry : m_entries) {
        const bool activated = !key.isEmpty() && entry.key == key;
        if (activated && !entry.window.activated)
            newlyActive = entry.window.id;
        entry.window.activated = activated;
    }
    if (newlyActive != 0)
        emit windowActivated(newlyActive);
}

void KWinWindows::clear()
{
    m_activeKey.clear();
    const QList<Entry> gone = std::exchange(m_entries, {});
    for (const Entry &entry : gone)
        emit windowClosed(entry.window.id);
}

#include "platform/linux/KWinWindows.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <climits>

#include "platform/InstallTree.h"
#include "platform/Log.h"
#include "platform/Paths.h"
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

// The script's text with the line that gives it this start's token.
QByteArray withToken(const QByteArray &source, const QString &token)
{
    const QByteArray declaration = "var token = \"" + token.toLatin1() + "\";";
    // A "use strict" directive counts only as the first statement: the token goes after it, on its line,
    // so that every line keeps its number in KWin's messages.
    qsizetype start = 0;
    while (start < source.size()) {
        qsizetype end = source.indexOf('\n', start);
        if (end < 0)
            end = source.size();
        const QByteArray line = source.mid(start, end - start).trimmed();
        if (line == "\"use strict\";")
            return source.left(end) + ' ' + declaration + source.mid(end);
        if (!line.isEmpty() && !line.startsWith("//"))
            break;
        start = end + 1;
    }
    return declaration + '\n' + source;
}

} // namespace

KWinWindows::KWinWindows(const QDBusConnection &bus, const QString &scriptPath, QObject *parent)
    : CompositorWindows(parent)
    , m_bus(bus)
    , m_endpoint(new KWinScriptEndpoint(bus, QLatin1String(KWinScriptEndpoint::KWinService), this))
    , m_windows(this)
{
    connect(m_endpoint, &KWinScriptEndpoint::added, this, &KWinWindows::handleAdded);
    connect(m_endpoint, &KWinScriptEndpoint::changed, this, &KWinWindows::handleChanged);
    connect(m_endpoint, &KWinScriptEndpoint::removed, this, [this](const QString &key) { m_windows.remove(key); });
    connect(m_endpoint, &KWinScriptEndpoint::activated, this, [this](const QString &key) { m_windows.activate(key); });
    // A KWin that comes back has none of our script's windows and no script; the next check loads it.
    connect(m_endpoint, &KWinScriptEndpoint::kwinChanged, this, [this] {
        m_running = false;
        m_silence.cancel();
        m_windows.clear();
    });
    // Each call of the script's shows that it still runs.
    connect(m_endpoint, &KWinScriptEndpoint::scriptCalled, this, [this] {
        m_silence.cancel();
        m_silence = Scheduler::current().after(KWinScriptEndpoint::WaitLimit + std::chrono::seconds(15), this,
                                               [this] { restart(QStringLiteral("stopped calling")); });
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
    m_scriptPath = scriptPath;
    start();
    m_check = Scheduler::current().every(checkInterval, this, [this] { checkScript(); });
}

KWinWindows::~KWinWindows()
{
    m_check.cancel();
    m_silence.cancel();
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

void KWinWindows::checkScript()
{
    if (!m_started || m_checking || !m_endpoint->hasKWin())
        return;
    m_checking = true;
    QDBusMessage message
        = QDBusMessage::createMethodCall(QLatin1String(KWinScriptEndpoint::KWinService), QStringLiteral("/Scripting"),
                                         QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("isScriptLoaded"));
    message << QLatin1String(PluginName);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        m_checking = false;
        const QDBusPendingReply<bool> loaded = *call;
        // No answer is no news: KWin may be busy, and the next check asks again.
        if (!loaded.isError() && !loaded.value())
            restart(QStringLiteral("was unloaded"));
    });
}

void KWinWindows::restart(const QString &why)
{
    // Said once when it stops, not again for each attempt that fails after.
    if (m_running)
        Log::system(QStringLiteral("TamsoMac: the KWin window script %1; loading it again").arg(why));
    m_running = false;
    m_silence.cancel();
    m_windows.clear();
    start();
}

QDBusMessage KWinWindows::callKWin(const QString &path, const QString &interface, const QString &method,
                                   const QVariantList &arguments) const
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(QLatin1String(KWinScriptEndpoint::KWinService), path, interface, method);
    message.setArguments(arguments);
    return m_bus.call(message, QDBus::Block, CallTimeoutMs);
}

std::optional<QSet<int>> KWinWindows::scriptIds() const
{
    // KWin 5 places a loaded script at /<id>, KWin 6 at /Scripting/Script<id>; each lists as a child node
    // of its parent path.
    QSet<int> ids;
    for (const auto &[parent, prefix] : {std::pair {QStringLiteral("/"), QString()},
                                         std::pair {QStringLiteral("/Scripting"), QStringLiteral("Script")}}) {
        const QDBusMessage reply
            = callKWin(parent, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        QXmlStreamReader xml(reply.arguments().constFirst().toString());
        int depth = 0;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++depth;
            // The children are the nodes right inside the outer one.
            if (depth != 2 || xml.name() != QLatin1String("node"))
                continue;
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            if (!name.startsWith(prefix))
                continue;
            bool isNumber = false;
            const int id = QStringView(name).mid(prefix.size()).toInt(&isNumber);
            if (isNumber && id >= 0)
                ids.insert(id);
        }
        if (xml.hasError())
            return std::nullopt;
    }
    return ids;
}

int KWinWindows::loadAtFreeId(const QString &file, QString *error)
{
    const QString scripting = QStringLiteral("org.kde.kwin.Scripting");
    const auto load = [&](const QString &path, const QString &plugin) {
        const QDBusMessage loaded
            = callKWin(QStringLiteral("/Scripting"), scripting, QStringLiteral("loadScript"), {path, plugin});
        const int id = loaded.type() == QDBusMessage::ReplyMessage && !loaded.arguments().isEmpty()
            ? loaded.arguments().constFirst().toInt()
            : -1;
        if (id < 0) {
            *error = loaded.type() == QDBusMessage::ErrorMessage
                ? loaded.errorMessage()
                : QStringLiteral("KWin refused to load %1").arg(plugin);
        }
        return id;
    };
    const auto unload = [&](const QString &plugin) {
        callKWin(QStringLiteral("/Scripting"), scripting, QStringLiteral("unloadScript"), {plugin});
    };
    // KWin numbers a script it loads by the count of scripts loaded at that moment and places it at the
    // path of that number. Once any script was unloaded, that number can be one a script loaded before
    // still has: that script keeps the path, ours gets none, and running the script at the path would
    // run the other one. So ours is loaded again until it gets a number no script has, with each time
    // one more empty script of ours (never run) loaded before it to raise the count.
    QStringList spacers;
    const auto unloadSpacers = qScopeGuard([&] {
        for (const QString &spacer : std::as_const(spacers))
            unload(spacer);
    });
    for (int attempt = 0; attempt < MaxLoadAttempts; ++attempt) {
        const std::optional<QSet<int>> taken = scriptIds();
        if (!taken) {
            *error = QStringLiteral("KWin did not list its scripts");
            return -1;
        }
        const int id = load(file, QLatin1String(PluginName));
        if (id < 0 || !taken->contains(id))
            return id;
        unload(QLatin1String(PluginName));
        // One left by a run of ours that ended halfway would refuse the name.
        const QString spacer = QLatin1String(PluginName) + QStringLiteral("-spacer-%1").arg(attempt);
        unload(spacer);
        if (load(QStringLiteral("/dev/null"), spacer) < 0)
            return -1;
        spacers.append(spacer);
    }
    *error = QStringLiteral("no free script number after %1 attempts").arg(MaxLoadAttempts);
    return -1;
}

void KWinWindows::start()
{
    const QString &scriptPath = m_scriptPath;
    const QString scripting = QStringLiteral("org.kde.kwin.Scripting");
    // Our copy of the script carries this start's token; it is readable by the user alone and gone once
    // KWin has read it.
    QFile source(scriptPath);
    QTemporaryFile copy(Paths::runtime() + QStringLiteral("/tamso-kwin-XXXXXX.js"));
    const QString token = KWinScriptEndpoint::makeToken();
    if (!source.open(QIODevice::ReadOnly) || !copy.open() || copy.write(withToken(source.readAll(), token)) < 0
        || !copy.flush()) {
        Log::system(QStringLiteral("TamsoMac: the window script %1 cannot be prepared for KWin").arg(scriptPath));
        return;
    }
    copy.close();
    m_endpoint->setToken(token);
    // A copy left loaded by an earlier run would report to us twice.
    callKWin(QStringLiteral("/Scripting"), scripting, QStringLiteral("unloadScript"), {QLatin1String(PluginName)});
    QString error;
    const int id = loadAtFreeId(copy.fileName(), &error);
    if (id < 0) {
        Log::system(QStringLiteral("TamsoMac: KWin did not load the window script %1: %2").arg(scriptPath, error));
        return;
    }
    // The number was nobody's before, so whichever of KWin 5's and KWin 6's paths answers is ours.
    QDBusMessage ran;
    for (const QString &path : {QStringLiteral("/%1").arg(id), QStringLiteral("/Scripting/Script%1").arg(id)}) {
        ran = callKWin(path, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"), {});
        if (ran.type() == QDBusMessage::ReplyMessage)
            break;
    }
    if (ran.type() != QDBusMessage::ReplyMessage) {
        Log::system(QStringLiteral("TamsoMac: KWin did not run the window script: %1").arg(ran.errorMessage()));
        callKWin(QStringLiteral("/Scripting"), scripting, QStringLiteral("unloadScript"), {QLatin1String(PluginName)});
        return;
    }
    m_running = true;
    m_started = true;
    m_silence.cancel();
    m_silence = Scheduler::current().after(KWinScriptEndpoint::WaitLimit + std::chrono::seconds(15), this,
                                           [this] { restart(QStringLiteral("stopped calling")); });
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
    return m_windows.windows();
}

CompositorWindows::Window KWinWindows::active() const
{
    return m_windows.active();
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
    const QString key = m_windows.keyOf(id);
    if (!isAvailable() || key.isEmpty())
        return false;
    m_endpoint->request(QLatin1String(action), key);
    return true;
}

bool KWinWindows::holdKeyboard(const QString &role)
{
    return requestDone("hold", role);
}

bool KWinWindows::lendKeyboard(const QString &role, bool lend)
{
    return requestDone(lend ? "lend" : "take", role);
}

void KWinWindows::releaseKeyboard(const QString &role)
{
    requestDone("release", role);
}

bool KWinWindows::requestDone(const char *action, const QString &role)
{
    if (!isAvailable() || role.isEmpty())
        return false;
    m_endpoint->request(QLatin1String(action), role);
    // A request goes out as the answer to the script's waiting call. When the script is not waiting, its
    // next call is on its way to us (it calls again as soon as it has served): a first round trip to
    // KWin brings that call in, ahead of KWin's answer, and it takes the request; a second one returns
    // once KWin has run the script's handling of it, which comes before that answer on KWin's side.
    return catchUp() && catchUp();
}

void KWinWindows::handleAdded(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                              const QString &title, const QString &processId)
{
    m_windows.update(key, appIdOf(desktopFileName, resourceClass), title, processIdOf(processId));
}

void KWinWindows::handleChanged(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                                const QString &title)
{
    // A change never adds a window the script has not reported.
    if (m_windows.keys().contains(key))
        m_windows.update(key, appIdOf(desktopFileName, resourceClass), title);
}

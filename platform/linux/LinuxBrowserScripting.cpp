#include "platform/linux/LinuxBrowserScripting.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>

#include "platform/Accessibility.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/linux/AccessibilitySwitch.h"
#include "platform/linux/AtspiAddressReader.h"

LinuxBrowserScripting::LinuxBrowserScripting(const Workspace *workspace, const Accessibility *accessibility,
                                             const QDBusConnection &sessionBus)
    : m_workspace(workspace)
    , m_accessibility(accessibility)
    , m_sessionBus(sessionBus)
    , m_reader(std::make_unique<AtspiAddressReader>(sessionBus))
    , m_asked(UserDefaults::standard()->boolValue(askedKey()))
{
}

LinuxBrowserScripting::~LinuxBrowserScripting() = default;

const QSet<QString> &LinuxBrowserScripting::chromiumFamily()
{
    static const QSet<QString> ids {
        QStringLiteral("org.chromium.Chromium"),    QStringLiteral("com.google.Chrome"),
        QStringLiteral("com.google.Chrome.canary"), QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.microsoft.edgemac"),    QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("com.vivaldi.Vivaldi"),      QStringLiteral("ru.yandex.desktop.yandex-browser"),
    };
    return ids;
}

const QSet<QString> &LinuxBrowserScripting::firefoxFamily()
{
    // Firefox ESR runs under Firefox's id.
    static const QSet<QString> ids {QStringLiteral("org.mozilla.firefox"),
                                    QStringLiteral("org.mozilla.firefoxdeveloperedition")};
    return ids;
}

const QString &LinuxBrowserScripting::askedKey()
{
    static const QString key = QStringLiteral("linuxAccessibilityBusRequested");
    return key;
}

BrowserScripting::Result LinuxBrowserScripting::run(const Script &script)
{
    const bool publishes
        = chromiumFamily().contains(script.browserBundleId) || firefoxFamily().contains(script.browserBundleId);
    if (script.action != Action::ReadActiveTabUrl || !publishes)
        return {Result::Status::NotCompiled, std::nullopt};

    // The process in front when it is this browser, with its window's title to pick the window.
    ProcessId processId = 0;
    QString windowTitle;
    const std::optional<RunningApplication> front = m_workspace->frontmostApplication();
    if (front && front->bundleId == script.browserBundleId) {
        processId = front->processId;
        windowTitle = m_accessibility->focusedWindowTitle().value_or(QString());
    } else {
        const QList<RunningApplication> running = m_workspace->runningApplications();
        const auto it = std::find_if(running.begin(), running.end(), [&](const RunningApplication &application) {
            return application.bundleId == script.browserBundleId;
        });
        if (it != running.end())
            processId = it->processId;
    }
    if (processId <= 0)
        return {Result::Status::Failed, std::nullopt};

    const AtspiAddressReader::Reading reading = m_reader->read(processId, windowTitle);
    switch (reading.outcome) {
    case AtspiAddressReader::Reading::Outcome::Address:
        return {Result::Status::Succeeded, reading.address};
    case AtspiAddressReader::Reading::Outcome::NothingShown:
        return {Result::Status::Succeeded, std::nullopt};
    case AtspiAddressReader::Reading::Outcome::NotPublished:
    case AtspiAddressReader::Reading::Outcome::NoAnswer:
        break;
    }
    return {Result::Status::Failed, std::nullopt};
}

BrowserScripting::Permission LinuxBrowserScripting::automationPermission(const QString &browserBundleId,
                                                                         bool askIfNeeded)
{
    if (!askIfNeeded)
        return currentPermission(browserBundleId);
    // Possibly on a worker thread: only the switch and the flag are touched here, never the reader or
    // the workspace. The caller refreshes on the main thread for the real state.
    rememberAsked();
    return AccessibilitySwitch::turnOn(m_sessionBus) ? Permission::Granted : Permission::Denied;
}

BrowserScripting::Permission LinuxBrowserScripting::currentPermission(const QString &browserBundleId)
{
    const bool chromium = chromiumFamily().contains(browserBundleId);
    if (!chromium && !firefoxFamily().contains(browserBundleId))
        return Permission::NotDetermined;
    // A desktop without an accessibility bus service counts as switched off.
    if (!AccessibilitySwitch::isOn(m_sessionBus).value_or(false))
        return m_asked ? Permission::Denied : Permission::NotDetermined;

    bool running = false;
    for (const RunningApplication &application : m_workspace->runningApplications()) {
        if (application.bundleId != browserBundleId)
            continue;
        running = true;
        if (m_reader->isPublished(application.processId))
            return Permission::Granted;
    }
    if (!running)
        return Permission::Granted;
    // Firefox takes the switch up while it runs and shows up on the bus a moment later.
    return chromium ? Permission::RestartRequired : Permission::NotDetermined;
}

void LinuxBrowserScripting::rememberAsked()
{
    if (m_asked.exchange(true))
        return;
    // The defaults belong to the main thread; the answer is refreshed there after this, in order.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application, [] { UserDefaults::standard()->set(askedKey(), true); }, Qt::AutoConnection);
}

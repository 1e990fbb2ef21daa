#include "platform/Platform.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/Accessibility.h"
#include "platform/Agents.h"
#include "platform/BrowserScripting.h"
#include "platform/InputMonitor.h"
#include "platform/Keystrokes.h"
#include "platform/LoginItems.h"
#include "platform/Notifications.h"
#include "platform/ShieldDisplay.h"
#include "platform/Workspace.h"

namespace {

// What a session without a desktop looks like: nothing runs, nothing is installed, nothing can be
// read, every request is refused. Safe to call before anything is set up.
class InertWorkspace final : public Workspace
{
public:
    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    QList<RunningApplication> runningApplications() const override { return {}; }
    bool hide(const RunningApplication &) override { return false; }
    bool terminate(const RunningApplication &) override { return false; }
    QList<InstalledApplication> installedApplications() const override { return {}; }
    std::optional<InstalledApplication> installedApplication(const QString &) const override { return std::nullopt; }
    bool openUrl(const QUrl &) override { return false; }
    void openApplication(const InstalledApplication &, bool, const QObject *, std::function<void(bool)>) override { }
    bool openSettingsPane(SettingsPane) override { return false; }
    void activateThisApplication() override { }
};

class InertAccessibility final : public Accessibility
{
public:
    bool isProcessTrusted() const override { return false; }
    void requestTrust() override { }
    std::optional<QString> focusedWindowTitle() const override { return std::nullopt; }
    std::unique_ptr<AccessibilityObserver> observe(ProcessId) override { return nullptr; }
};

class InertBrowserScripting final : public BrowserScripting
{
public:
    Result run(const Script &) override { return {Result::Status::Failed, std::nullopt}; }
    Permission automationPermission(const QString &, bool) override { return Permission::NotDetermined; }
};

class InertInputMonitor final : public InputMonitor
{
public:
    double secondsSinceLastInput() const override { return 0.0; }
};

class InertKeystrokes final : public Keystrokes
{
public:
    bool sendCloseTab(ProcessId) override { return false; }
};

class InertAgents final : public Agents
{
public:
    void installAndStart(const Definition &) override { }
    void stopAndRemove(const QString &) override { }
    bool isInstalledAndRunning(const Definition &) const override { return false; }
    QString executablePath() const override { return {}; }
    bool isMainApplicationRunning() const override { return false; }
    void relaunchMainApplication() override { }
};

class InertLoginItems final : public LoginItems
{
public:
    std::optional<QString> registerApplication() override { return QStringLiteral("no login-item service"); }
    std::optional<QString> unregisterApplication() override { return std::nullopt; }
};

class InertNotifications final : public Notifications
{
public:
    void post(const QString &, const QString &) override { }
};

// Without a window-system layer the shield is an ordinary frameless window kept above the others by
// the window manager, on the screen Qt calls primary.
class GenericShieldDisplay final : public ShieldDisplay
{
public:
    std::optional<QRect> mainScreenFrame() const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return std::nullopt;
        return screen->geometry();
    }
    Qt::WindowFlags windowFlags() const override
    {
        return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::NoDropShadowWindowHint;
    }
    std::unique_ptr<QObject> keepOnTop(QWindow *) override { return nullptr; }
};

Platform::Services g_installed;

template<typename T, typename Inert> T &serviceOr(T *installed)
{
    if (installed)
        return *installed;
    static Inert inert;
    return inert;
}

} // namespace

Workspace &Platform::workspace()
{
    return serviceOr<Workspace, InertWorkspace>(g_installed.workspace);
}

Accessibility &Platform::accessibility()
{
    return serviceOr<Accessibility, InertAccessibility>(g_installed.accessibility);
}

BrowserScripting &Platform::browserScripting()
{
    return serviceOr<BrowserScripting, InertBrowserScripting>(g_installed.browserScripting);
}

InputMonitor &Platform::input()
{
    return serviceOr<InputMonitor, InertInputMonitor>(g_installed.input);
}

Keystrokes &Platform::keystrokes()
{
    return serviceOr<Keystrokes, InertKeystrokes>(g_installed.keystrokes);
}

Agents &Platform::agents()
{
    return serviceOr<Agents, InertAgents>(g_installed.agents);
}

LoginItems &Platform::loginItems()
{
    return serviceOr<LoginItems, InertLoginItems>(g_installed.loginItems);
}

Notifications &Platform::notifications()
{
    return serviceOr<Notifications, InertNotifications>(g_installed.notifications);
}

ShieldDisplay &Platform::shieldDisplay()
{
    return serviceOr<ShieldDisplay, GenericShieldDisplay>(g_installed.shieldDisplay);
}

void Platform::install(const Services &services)
{
    g_installed = services;
}

void Platform::uninstall()
{
    g_installed = {};
}

#pragma once

#include <QDBusConnection>
#include <QList>

#include <chrono>
#include <memory>

#include "platform/Scheduler.h"
#include "platform/linux/CompositorWindows.h"
#include "platform/linux/ReportedWindows.h"

class GnomeShellExtensionsProxy;
class GnomeShellWindowsProxy;
class Notifications;
class QDBusServiceWatcher;
struct ShellWindow;

// GNOME Shell's windows as our Shell extension (installed with the app) tells them over the session
// bus. The extension answers this app's executable only, and its signals are taken only from the
// connection that owns org.gnome.Shell. GNOME asks no consent for it, but the extension must be
// enabled: while it is not answering the list is unavailable, and requestTrust() enables it.
class GnomeShellWindows final : public CompositorWindows
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GnomeShellWindows)

public:
    // Our extension as GNOME 43 and 44 load it, and the same as GNOME 45 and later load it (as an ES
    // module, which the older shells cannot load, nor the newer ones the older form): both are
    // installed, and a shell runs only the one listing its version.
    static constexpr const char *ExtensionUuid = "tamso@tamso.app";
    static constexpr const char *ModuleExtensionUuid = "tamso-gnome45@tamso.app";
    // The longest one call to the shell may hold the caller (the UI thread).
    static constexpr int CallTimeoutMs = 500;
    // The longest a lend of the keyboard may take: the extension answers once the covered window has
    // the focus (about 100 ms; it gives that window up to 3 s on a loaded machine).
    static constexpr int LendTimeoutMs = 8000;
    // How long an enabled extension may take to start before the user is told it did not.
    static constexpr std::chrono::seconds StartWait {3};
    // When a shell that did not answer in time is asked again.
    static constexpr std::chrono::seconds RetryAfter {2};

    // notifications: where the user is told how to enable the extension when asking the shell failed.
    GnomeShellWindows(const QDBusConnection &bus, Notifications *notifications, QObject *parent = nullptr);
    ~GnomeShellWindows() override;

    bool isAvailable() const override { return m_connected; }
    QList<Window> windows() const override;
    Window active() const override;
    bool close(quint64 id) override;
    bool minimize(quint64 id) override;
    void requestTrust() override;

    // Our extension focuses the window with the role as the shell manages it (the shell gives the
    // keyboard to the focused window alone) and tells nothing of it; a close-tab keystroke this app asks
    // for meanwhile goes to the covered window, lent the keyboard for it.
    bool holdKeyboard(const QString &role) override;
    bool lendKeyboard(const QString &role, bool lend) override;
    void releaseKeyboard(const QString &role) override;

    bool activate(quint64 id);
    // Has the shell type Ctrl+W into the focused window, which it does only when that window's process
    // is `target`. False when nothing was typed.
    bool sendCloseTab(ProcessId target);

    // The id a window's application goes by: the sandbox's app id, else the GTK application id, else
    // the Wayland app id or X11 class (what the shell calls the window's class).
    static QString appIdOf(const ShellWindow &window);
    // The extension made for a shell of this version ("48.7"); the newer form when it is unknown.
    static QString extensionUuidFor(const QString &shellVersion);
    // The extension made for the shell on the bus.
    QString extensionUuid() const;

private:
    // Subscribes to the extension's signals and reads its list; unavailable when it does not answer.
    void connectToExtension();
    void forgetWindows();
    void apply(const ShellWindow &window);
    void remove(quint64 shellId);
    void focus(quint64 shellId);
    bool callWithWindow(const char *method, quint64 id);
    // Why the extension is not running, as the shell reports its state.
    QString stateDescription() const;
    // Logs why the extension could not be enabled and tells the user how to enable it.
    void tellHowToEnable(const QString &why);

    Notifications *m_notifications;
    std::unique_ptr<GnomeShellWindowsProxy> m_proxy;
    std::unique_ptr<GnomeShellExtensionsProxy> m_extensions;
    QDBusServiceWatcher *m_shellWatcher;
    bool m_connected = false;
    ReportedWindows m_windows;
    ScheduledTask m_startCheck;
    ScheduledTask m_retry;
};

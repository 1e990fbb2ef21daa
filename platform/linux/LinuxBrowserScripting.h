#pragma once

#include <QDBusConnection>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>

#include "platform/BrowserScripting.h"

class Accessibility;
class AtspiAddressReader;
class Workspace;

// Linux browsers take no scripts; Chromium- and Firefox-family browsers publish their windows on the
// desktop's accessibility bus instead, while the desktop's accessibility switch is on. A read of the
// active tab's address is answered from there (for the browser's process in front, else its first
// one); a browser that is not on the bus or does not answer in time fails, as a refused script does,
// so the engine backs off and reads the window title. Closing a tab is never done here (NotCompiled):
// the engine types the close-tab keystroke instead.
//
// The consent is the accessibility switch: granted while it is on and the browser is on the bus (or
// not running: it publishes when it starts); denied while it is off after the user was asked; not
// determined before. Asking switches it on, which the desktop keeps for later sessions; a Chromium-
// family browser that was already running takes it up only at its next start (RestartRequired),
// Firefox at once. Nothing here switches it on unasked.
class LinuxBrowserScripting final : public BrowserScripting
{
public:
    // workspace and accessibility tell which process of a browser is in front and its window title.
    LinuxBrowserScripting(const Workspace *workspace, const Accessibility *accessibility,
                          const QDBusConnection &sessionBus = QDBusConnection::sessionBus());
    ~LinuxBrowserScripting() override;
    LinuxBrowserScripting(const LinuxBrowserScripting &) = delete;
    LinuxBrowserScripting &operator=(const LinuxBrowserScripting &) = delete;

    // The browsers that publish their address on the accessibility bus, by the ids the system uses.
    static const QSet<QString> &chromiumFamily();
    static const QSet<QString> &firefoxFamily();

    // Where it is remembered that the user was asked (a truth value in the user defaults).
    static const QString &askedKey();

    Result run(const Script &script) override;
    Permission automationPermission(const QString &browserBundleId, bool askIfNeeded) override;
    bool needsBrowserRunningToAsk() const override { return false; }

private:
    Permission currentPermission(const QString &browserBundleId);
    void rememberAsked();

    const Workspace *m_workspace;
    const Accessibility *m_accessibility;
    QDBusConnection m_sessionBus;
    std::unique_ptr<AtspiAddressReader> m_reader;
    std::atomic<bool> m_asked = false;
};

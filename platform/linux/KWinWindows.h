#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QSet>

#include <chrono>
#include <optional>

#include "platform/Scheduler.h"
#include "platform/linux/CompositorWindows.h"
#include "platform/linux/ReportedWindows.h"

class KWinScriptEndpoint;

// Follows KWin's windows (native Wayland and XWayland alike) through a script of ours that KWin runs:
// loaded at start over D-Bus, it reports every window, its title and process and which one is active
// to our KWinScriptEndpoint, and carries out our close and minimise requests. KWin offers clients no
// window list of its own.
//
// Any process of the session may unload a KWin script; ours is looked for every `checkInterval`, and a
// script that is gone, or has not called for longer than its calls ever pause, is loaded again.
class KWinWindows final : public CompositorWindows
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KWinWindows)

public:
    static constexpr const char *PluginName = "tamso-windows";
    static constexpr std::chrono::seconds checkInterval {2};

    // scriptPath: the script file, which KWin reads itself. The windows open now are known when the
    // constructor returns.
    KWinWindows(const QDBusConnection &bus, const QString &scriptPath, QObject *parent = nullptr);
    ~KWinWindows() override;

    // The script installed with the application: beside the executable's prefix, else the build tree's.
    static QString installedScript();

    bool isAvailable() const override;
    QList<Window> windows() const override;
    Window active() const override;
    bool close(quint64 id) override;
    bool minimize(quint64 id) override;
    // Our script activates the window with the role as KWin manages it (KWin gives the keyboard to the
    // active window alone) and reports nothing of it.
    bool holdKeyboard(const QString &role) override;
    bool lendKeyboard(const QString &role, bool lend) override;
    void releaseKeyboard(const QString &role) override;

    // Takes in every report KWin sent before now, so active() tells the window in front at this moment.
    // False when KWin does not answer.
    bool catchUp();

private:
    // Far more scripts than a KWin holds; each attempt takes a few calls to KWin.
    static constexpr int MaxLoadAttempts = 100;

    void start();
    QDBusMessage callKWin(const QString &path, const QString &interface, const QString &method,
                          const QVariantList &arguments) const;
    // The numbers of the scripts KWin has loaded now; none when KWin does not say.
    std::optional<QSet<int>> scriptIds() const;
    // Loads our script from the file under our name with a number no other script has, and returns
    // that number; -1 with the error on failure.
    int loadAtFreeId(const QString &file, QString *error);
    void checkScript();
    void restart(const QString &why);
    bool request(const char *action, quint64 id);
    // Passes a request about a window of ours and returns once our script has carried it out.
    bool requestDone(const char *action, const QString &role);
    void handleAdded(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                     const QString &title, const QString &processId);
    void handleChanged(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                       const QString &title);

    QDBusConnection m_bus;
    KWinScriptEndpoint *m_endpoint;
    bool m_registered = false;
    bool m_running = false;
    bool m_checking = false;
    // Once our script ran, it is kept running.
    bool m_started = false;
    QString m_scriptPath;
    ReportedWindows m_windows;
    ScheduledTask m_check;
    ScheduledTask m_silence;
};

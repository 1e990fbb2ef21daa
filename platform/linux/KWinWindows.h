#pragma once

#include <QDBusConnection>
#include <QList>

#include "platform/linux/CompositorWindows.h"
#include "platform/linux/ReportedWindows.h"

class KWinScriptEndpoint;

// Follows KWin's windows (native Wayland and XWayland alike) through a script of ours that KWin runs:
// loaded at start over D-Bus, it reports every window, its title and process and which one is active
// to our KWinScriptEndpoint, and carries out our close and minimise requests. KWin offers clients no
// window list of its own.
class KWinWindows final : public CompositorWindows
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KWinWindows)

public:
    static constexpr const char *PluginName = "tamso-windows";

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

    // Takes in every report KWin sent before now, so active() tells the window in front at this moment.
    // False when KWin does not answer.
    bool catchUp();

private:
    void start(const QString &scriptPath);
    bool request(const char *action, quint64 id);
    void handleAdded(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                     const QString &title, const QString &processId);
    void handleChanged(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                       const QString &title);

    QDBusConnection m_bus;
    KWinScriptEndpoint *m_endpoint;
    bool m_registered = false;
    bool m_running = false;
    ReportedWindows m_windows;
};

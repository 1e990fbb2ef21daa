#pragma once

#include <QDBusConnection>
#include <QList>

#include "platform/linux/CompositorWindows.h"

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
    struct Entry
    {
        QString key; // KWin's id of the window
        Window window;
    };

    void start(const QString &scriptPath);
    Entry *find(const QString &key);
    bool request(const char *action, quint64 id);
    void handleAdded(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                     const QString &title, const QString &processId);
    void handleChanged(const QString &key, const QString &desktopFileName, const QString &resourceClass,
                       const QString &title);
    void handleRemoved(const QString &key);
    void handleActivated(const QString &key);
    void clear();

    QDBusConnection m_bus;
    KWinScriptEndpoint *m_endpoint;
    bool m_registered = false;
    bool m_running = false;
    QList<Entry> m_entries;
    QString m_activeKey;
    quint64 m_nextId = 1;
};

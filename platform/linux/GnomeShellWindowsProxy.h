#pragma once

#include <QDBusAbstractInterface>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QMetaType>
#include <QString>

// One window as our GNOME Shell extension describes it.
struct ShellWindow
{
    quint64 id = 0; // the shell's own
    QString wmClass;
    QString gtkApplicationId;
    QString sandboxedAppId;
    QString title;
    quint32 processId = 0;
    bool focused = false;
};
Q_DECLARE_METATYPE(ShellWindow)

QDBusArgument &operator<<(QDBusArgument &argument, const ShellWindow &window);
const QDBusArgument &operator>>(const QDBusArgument &argument, ShellWindow &window);

// Our Shell extension's interface, on the connection that owns org.gnome.Shell: QtDBus relays its
// signals only when that connection sent them. The signals are declared here so that it relays them
// as ordinary Qt signals.
class GnomeShellWindowsProxy final : public QDBusAbstractInterface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GnomeShellWindowsProxy)

public:
    static constexpr const char *Service = "org.gnome.Shell";
    static constexpr const char *Path = "/app/tamso/ShellWindows";
    static constexpr const char *Interface = "app.tamso.ShellWindows";

    GnomeShellWindowsProxy(const QDBusConnection &bus, QObject *parent);
    ~GnomeShellWindowsProxy() override;

signals:
    // A window was created, or its title or ids changed.
    void WindowChanged(const ShellWindow &window);
    void WindowRemoved(qulonglong id);
    // 0: no window has the focus.
    void FocusChanged(qulonglong id);
};

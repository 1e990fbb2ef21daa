#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QVariantMap>

// GNOME Shell's extensions interface, for turning our extension on and hearing when it starts or
// stops. The signal is declared here so that QtDBus relays it as an ordinary Qt signal.
class GnomeShellExtensionsProxy final : public QDBusAbstractInterface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GnomeShellExtensionsProxy)

public:
    // The shell's own numbers for an extension's "state".
    static constexpr int StateEnabled = 1;

    GnomeShellExtensionsProxy(const QDBusConnection &bus, QObject *parent);
    ~GnomeShellExtensionsProxy() override;

signals:
    void ExtensionStateChanged(const QString &uuid, const QVariantMap &state);
};

#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A session bus of its own with the desktop's accessibility bus service on it (started on demand,
// as on a desktop), and folders of its own where that service keeps its switch. A test switches
// accessibility on and off here without touching the session the other tests run in; the browsers it
// starts with environment() use this session and its accessibility bus.
class A11yTestSession
{
public:
    A11yTestSession();
    ~A11yTestSession();
    A11yTestSession(const A11yTestSession &) = delete;
    A11yTestSession &operator=(const A11yTestSession &) = delete;

    // False when the bus could not be started; error() says why.
    bool isValid() const { return m_valid; }
    const QString &error() const { return m_error; }

    QDBusConnection bus() const;
    // The system environment with this session's bus, accessibility bus, home and XDG folders.
    QProcessEnvironment environment();

    // Sets the desktop's switch as a user would in the desktop settings.
    bool setAccessibility(bool on);

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
    QString m_accessibilityBusAddress;
    bool m_valid = false;
    QString m_error;
};

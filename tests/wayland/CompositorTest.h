#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

#include "ClientProcess.h"
#include "platform/Platform.h"
#include "platform/linux/LinuxPlatform.h"

// A case against one of the headless compositors the test script starts: its Wayland socket and its
// XWayland display (from the variables the script exports), the test windows on them, and the platform
// layer under test.
class CompositorTest : public ::testing::Test
{
protected:
    // Takes the compositor's endpoints from these variables; false when it did not start in this run.
    bool useCompositor(const char *waylandDisplayVariable, const char *xDisplayVariable)
    {
        m_display = qgetenv(waylandDisplayVariable);
        m_xDisplay = qEnvironmentVariable(xDisplayVariable);
        return !m_display.isEmpty();
    }

    std::unique_ptr<ClientProcess> waylandClient(const QString &appId, const QStringList &options = {}) const
    {
        return ClientProcess::waylandWindow(m_display, appId, options);
    }

    QProcessEnvironment xwaylandEnvironment() const { return ClientProcess::xwaylandEnvironment(m_xDisplay); }

    // The app's own environment in this compositor's session: its windows go through XWayland, and the
    // session says it is a Wayland one, as a desktop's login sets it.
    QProcessEnvironment appEnvironment() const
    {
        QProcessEnvironment environment = xwaylandEnvironment();
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLocal8Bit(m_display));
        return environment;
    }

    std::unique_ptr<ClientProcess> xwaylandClient(const QString &className) const
    {
        return ClientProcess::xwaylandWindow(m_xDisplay, className);
    }

    QByteArray m_display;
    QString m_xDisplay;
    std::unique_ptr<LinuxPlatform> m_platform;
    Platform::Services m_services;
};

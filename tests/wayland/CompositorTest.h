#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <memory>

#include "ClientProcess.h"
#include "PollUntil.h"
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

    // Types text as letters straight into the compositor's XWayland, which delivers them to the window
    // with its X input focus.
    bool typeIntoXWayland(const QString &text) const
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(xwaylandEnvironment());
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("type"), text});
        return xdotool.waitForFinished(15000) && xdotool.exitStatus() == QProcess::NormalExit
            && xdotool.exitCode() == 0;
    }

    // The window with XWayland's input focus, as xdotool writes its id (in decimal); empty when it cannot
    // tell.
    QString xwaylandFocus() const
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(xwaylandEnvironment());
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
        if (!xdotool.waitForFinished(15000) || xdotool.exitCode() != 0)
            return {};
        return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
    }

    // What a user meets with the shield over an X11 app (through XWayland) that has the keyboard: keys
    // typed under the shield do not reach the app, while the hard session's own close-tab keystroke does,
    // as does the shield's close-tab action as the shield goes; after an unlock the keys are the app's
    // again. Typed as letters straight into XWayland (xdotool), which tell the keys before and after the
    // unlock apart. inFront: the app's tracker in the shield's process has the game in front.
    void expectTheShieldToHoldTheKeysOf(ClientProcess &game, const QProcessEnvironment &shieldEnvironment,
                                        const std::function<bool(ClientProcess &shield)> &inFront) const
    {
        using namespace std::chrono_literals;
        const QString gameWindow = game.lines().constFirst().section(u' ', 1);
        ASSERT_TRUE(pollUntil(
            [&] { return typeIntoXWayland(QStringLiteral("x")) && game.waitForLine(QStringLiteral("key x"), 1s); }, 15s,
            0ms))
            << "the game did not have the keyboard before the shield";

        auto shield = ClientProcess::shield(shieldEnvironment);
        ASSERT_TRUE(shield->start());
        ASSERT_TRUE(pollUntilSettled([&] { return xwaylandFocus() != gameWindow; }, 300ms, 15s))
            << "the game kept the keyboard under the shield";
        EXPECT_TRUE(inFront(*shield)) << "the app's tracker lost the game: "
                                      << shield->lines().join(u'|').toStdString();
        ASSERT_TRUE(typeIntoXWayland(QStringLiteral("a")));
        // A hard session's own close-tab keystroke passes the shield; the keys around it do not.
        shield->send(QStringLiteral("close tab under the shield"));
        ASSERT_TRUE(shield->waitForLine(QStringLiteral("closed tab under the shield")));
        EXPECT_TRUE(game.waitForLine(QStringLiteral("key ctrl+w")))
            << "the close-tab keystroke was lost under the shield: " << game.lines().join(u'|').toStdString();
        ASSERT_TRUE(pollUntilSettled([&] { return xwaylandFocus() != gameWindow; }, 300ms, 15s))
            << "the shield let go of the keyboard";
        ASSERT_TRUE(typeIntoXWayland(QStringLiteral("c")));

        // After the unlock the keys are the game's again (the first may come before the keyboard does).
        shield->send(QStringLiteral("unlock"));
        ASSERT_TRUE(shield->waitForLine(QStringLiteral("unlocked")));
        EXPECT_TRUE(pollUntil(
            [&] { return typeIntoXWayland(QStringLiteral("b")) && game.waitForLine(QStringLiteral("key b"), 1s); }, 15s,
            0ms))
            << "no key reached the game after the shield went";
        EXPECT_FALSE(game.lines().contains(QStringLiteral("key a")))
            << "a key typed under the shield reached the game: " << game.lines().join(u'|').toStdString();
        EXPECT_FALSE(game.lines().contains(QStringLiteral("key c"))) << "a key typed under the shield reached the game";

        // The shield's close-tab action types the keystroke as the shield begins to go: it reaches the app.
        shield = ClientProcess::shield(shieldEnvironment);
        ASSERT_TRUE(shield->start());
        ASSERT_TRUE(pollUntilSettled([&] { return xwaylandFocus() != gameWindow; }, 300ms, 15s))
            << "the game kept the keyboard under the shield";
        shield->send(QStringLiteral("close tab"));
        ASSERT_TRUE(shield->waitForLine(QStringLiteral("closed tab")));
        EXPECT_TRUE(game.waitForLineCount(QStringLiteral("key ctrl+w"), 2))
            << "the close-tab keystroke was lost: " << game.lines().join(u'|').toStdString();
    }

    // Whether the test window has lost the keyboard and stays without it (a window that maps again may
    // pass it back for a moment).
    static bool keyboardTakenFrom(ClientProcess &window)
    {
        using namespace std::chrono_literals;
        return pollUntilSettled(
            [&] {
                const QStringList &lines = window.lines();
                for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
                    if (*line == QLatin1String("keyboard") || *line == QLatin1String("no keyboard"))
                        return *line == QLatin1String("no keyboard");
                }
                return false;
            },
            300ms, 15s);
    }

    // Whether the app's tracker in the shield's process (tests/wayland/shield) has this process in front.
    static bool isFrontFor(ClientProcess &shield, qint64 pid)
    {
        using namespace std::chrono_literals;
        const auto fronts = [&] {
            QStringList lines = shield.lines();
            lines.removeIf([](const QString &line) { return !line.startsWith(QLatin1String("front ")); });
            return lines;
        };
        const qsizetype before = fronts().size();
        shield.send(QStringLiteral("front"));
        if (!pollUntil([&] { return fronts().size() > before; }, 15s, 20ms))
            return false;
        return fronts().constLast() == QStringLiteral("front %1").arg(pid);
    }

    QByteArray m_display;
    QString m_xDisplay;
    std::unique_ptr<LinuxPlatform> m_platform;
    Platform::Services m_services;
};

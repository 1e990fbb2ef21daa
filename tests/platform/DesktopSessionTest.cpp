#include <gtest/gtest.h>

#include "platform/linux/DesktopSession.h"

namespace {

TEST(DesktopSessionTest, TheEnvironmentTellsTheKindAndFamily)
{
    using Kind = DesktopSession::Kind;
    using Family = DesktopSession::Family;
    const struct
    {
        const char *name;
        QByteArray type, display, desktop;
        Kind kind;
        Family family;
    } cases[] = {
        {"an X11 session", "x11", "", "XFCE", Kind::X11, Family::Other},
        {"x11 wins over a stray Wayland socket", "x11", "wayland-0", "KDE", Kind::X11, Family::Kde},
        {"a Wayland session", "wayland", "wayland-0", "sway", Kind::Wayland, Family::Wlroots},
        {"no session type but a Wayland socket", "", "wayland-1", "GNOME", Kind::Wayland, Family::Gnome},
        {"a tty session type with a Wayland socket", "tty", "wayland-1", "", Kind::Wayland, Family::Other},
        {"nothing set", "", "", "", Kind::X11, Family::Other},
        {"the first known name in the list counts", "wayland", "", "ubuntu:GNOME", Kind::Wayland, Family::Gnome},
        {"names ignore case and spaces", " Wayland ", "", "kde", Kind::Wayland, Family::Kde},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DesktopSession session = DesktopSession::fromEnvironment(c.type, c.display, c.desktop);
        EXPECT_EQ(session.kind(), c.kind);
        EXPECT_EQ(session.family(), c.family);
    }
}

TEST(DesktopSessionTest, TheCompositorsGlobalsChooseEachService)
{
    using Tracking = DesktopSession::Tracking;
    using Idle = DesktopSession::Idle;
    using CloseTab = DesktopSession::CloseTab;
    const QString toplevels = QStringLiteral("zwlr_foreign_toplevel_manager_v1");
    const QString extIdle = QStringLiteral("ext_idle_notifier_v1");
    const QString kdeIdle = QStringLiteral("org_kde_kwin_idle");
    const QString keyboard = QStringLiteral("zwp_virtual_keyboard_manager_v1");
    const QString fakeInput = QStringLiteral("org_kde_kwin_fake_input");
    const struct
    {
        const char *name;
        QByteArray type, desktop;
        QStringList globals;
        Tracking tracking;
        Idle idle;
        CloseTab closeTab;
    } cases[] = {
        {"sway 1.7",
         "wayland",
         "sway",
         {toplevels, kdeIdle, keyboard},
         Tracking::ForeignToplevels,
         Idle::KdeIdle,
         CloseTab::VirtualKeyboard},
        {"the standard idle protocol is preferred",
         "wayland",
         "",
         {toplevels, kdeIdle, extIdle},
         Tracking::ForeignToplevels,
         Idle::ExtIdleNotifier,
         CloseTab::X11},
        {"the window list decides over the desktop's name",
         "wayland",
         "GNOME",
         {toplevels, keyboard},
         Tracking::ForeignToplevels,
         Idle::X11,
         CloseTab::VirtualKeyboard},
        {"no window list: no keystroke either",
         "wayland",
         "",
         {extIdle, keyboard},
         Tracking::X11,
         Idle::ExtIdleNotifier,
         CloseTab::X11},
        {"KWin with the fake input granted",
         "wayland",
         "KDE",
         {extIdle, kdeIdle, fakeInput},
         Tracking::KWinScript,
         Idle::ExtIdleNotifier,
         CloseTab::KdeFakeInput},
        {"KWin without the grant", "wayland", "KDE", {kdeIdle}, Tracking::KWinScript, Idle::KdeIdle, CloseTab::X11},
        {"GNOME Shell",
         "wayland",
         "ubuntu:GNOME",
         {keyboard},
         Tracking::GnomeShellExtension,
         Idle::MutterIdleMonitor,
         CloseTab::GnomeShellExtension},
        {"a bare compositor leaves XWayland windows only", "wayland", "", {}, Tracking::X11, Idle::X11, CloseTab::X11},
        {"an X11 session ignores globals",
         "x11",
         "KDE",
         {toplevels, extIdle, keyboard},
         Tracking::X11,
         Idle::X11,
         CloseTab::X11},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DesktopSession session = DesktopSession::fromEnvironment(c.type, "wayland-0", c.desktop);
        session.setGlobals(c.globals);
        EXPECT_EQ(session.tracking(), c.tracking);
        EXPECT_EQ(session.idle(), c.idle);
        EXPECT_EQ(session.closeTab(), c.closeTab);
        if (c.tracking == Tracking::ForeignToplevels) {
            EXPECT_EQ(session.family(), DesktopSession::Family::Wlroots);
        }
    }
}

} // namespace

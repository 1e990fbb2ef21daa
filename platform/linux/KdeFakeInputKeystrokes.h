#pragma once

#include "platform/linux/CompositorKeystrokes.h"

struct org_kde_kwin_fake_input;
class KWinWindows;
class LinuxShieldDisplay;

// Ctrl+W through KWin's fake input, which KWin offers only to an executable whose desktop entry asks
// for it (X-KDE-Wayland-Interfaces). Its keys go through KWin's own keymap and modifier state, as a
// hardware keyboard's do. Typed only while KWin last reported the target's window as the active one,
// after every report it sent before the keystroke has been taken in. A shield that holds the keyboard
// lets this keystroke, and only this, through to that window.
class KdeFakeInputKeystrokes final : public CompositorKeystrokes
{
public:
    KdeFakeInputKeystrokes(WaylandConnection *connection, KWinWindows *windows, LinuxShieldDisplay *shields = nullptr);
    ~KdeFakeInputKeystrokes() override;

protected:
    bool catchUp() override;
    bool ensureDevice() override;
    void key(quint32 code, bool pressed) override;

private:
    KWinWindows *m_windows;
    org_kde_kwin_fake_input *m_fakeInput = nullptr;
};

#include "platform/linux/KdeFakeInputKeystrokes.h"

#include <fake-input-client-protocol.h>
#include <wayland-client.h>

#include "platform/linux/KWinWindows.h"
#include "platform/linux/WaylandConnection.h"

namespace {

// Key events came with the interface's fourth version.
constexpr quint32 KeyboardVersion = 4;

} // namespace

KdeFakeInputKeystrokes::KdeFakeInputKeystrokes(WaylandConnection *connection, KWinWindows *windows,
                                               LinuxShieldDisplay *shields)
    : CompositorKeystrokes(connection, windows, shields)
    , m_windows(windows)
{
    ensureDevice();
}

KdeFakeInputKeystrokes::~KdeFakeInputKeystrokes()
{
    if (m_fakeInput) {
        org_kde_kwin_fake_input_destroy(m_fakeInput);
        connection()->flush();
    }
}

bool KdeFakeInputKeystrokes::catchUp()
{
    return m_windows->catchUp();
}

bool KdeFakeInputKeystrokes::ensureDevice()
{
    if (m_fakeInput)
        return true;
    m_fakeInput = static_cast<org_kde_kwin_fake_input *>(
        connection()->bind(&org_kde_kwin_fake_input_interface, KeyboardVersion));
    if (!m_fakeInput)
        return false;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy *>(m_fakeInput)) < KeyboardVersion) {
        org_kde_kwin_fake_input_destroy(m_fakeInput);
        m_fakeInput = nullptr;
        return false;
    }
    // KWin asks for a reason; the user sees it where KWin shows one.
    org_kde_kwin_fake_input_authenticate(m_fakeInput, "tamso", "Closes a blocked site's browser tab");
    return connection()->roundtrip();
}

void KdeFakeInputKeystrokes::key(quint32 code, bool pressed)
{
    org_kde_kwin_fake_input_keyboard_key(m_fakeInput, code,
                                         pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

#include "platform/linux/WaylandKeystrokes.h"

#include <cstring>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <virtual-keyboard-unstable-v1-client-protocol.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/Clock.h"
#include "platform/linux/WaylandConnection.h"

namespace {

constexpr quint32 KeymapFormatXkbV1 = 1; // wl_keyboard.keymap_format.xkb_v1

// A plain US keymap, so W and Control are where the key codes say whatever the user's layout.
struct Keymap
{
    QByteArray text;
    quint32 controlMask = 0;
};

std::optional<Keymap> usKeymap()
{
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!context)
        return std::nullopt;
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    xkb_keymap *keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::optional<Keymap> result;
    if (keymap) {
        char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        const xkb_mod_index_t control = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
        if (text && control != XKB_MOD_INVALID)
            result = Keymap {QByteArray(text, qsizetype(std::strlen(text)) + 1), 1u << control};
        std::free(text);
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return result;
}

} // namespace

WaylandKeystrokes::WaylandKeystrokes(WaylandConnection *connection, const CompositorWindows *windows,
                                     LinuxShieldDisplay *shields)
    : CompositorKeystrokes(connection, windows, shields)
{
    // Made now rather than on first use: a keyboard that joins the seat at the moment of the keystroke
    // reaches windows only after they have bound it, and the keystroke would be lost.
    ensureDevice();
}

WaylandKeystrokes::~WaylandKeystrokes()
{
    if (m_keyboard) {
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
        connection()->flush();
    }
}

bool WaylandKeystrokes::catchUp()
{
    // The window list is read from this same connection.
    connection()->pump();
    return true;
}

bool WaylandKeystrokes::ensureDevice()
{
    if (m_keyboard)
        return true;
    wl_seat *seat = connection()->seat();
    auto *manager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
        connection()->bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    const std::optional<Keymap> keymap = usKeymap();
    if (!seat || !manager || !keymap) {
        if (manager)
            zwp_virtual_keyboard_manager_v1_destroy(manager);
        return false;
    }
    const int fd = memfd_create("tamso-keymap", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, keymap->text.constData(), size_t(keymap->text.size())) != keymap->text.size()) {
        if (fd >= 0)
            ::close(fd);
        zwp_virtual_keyboard_manager_v1_destroy(manager);
        return false;
    }
    m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
    zwp_virtual_keyboard_manager_v1_destroy(manager);
    zwp_virtual_keyboard_v1_keymap(m_keyboard, KeymapFormatXkbV1, fd, quint32(keymap->text.size()));
    ::close(fd);
    m_controlMask = keymap->controlMask;
    return connection()->roundtrip();
}

void WaylandKeystrokes::key(quint32 code, bool pressed)
{
    const auto time = quint32(Clock::current().monotonic().count());
    zwp_virtual_keyboard_v1_key(m_keyboard, time, code,
                                pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    // A virtual keyboard states its modifiers itself.
    if (code == KEY_LEFTCTRL)
        zwp_virtual_keyboard_v1_modifiers(m_keyboard, pressed ? m_controlMask : 0, 0, 0, 0);
}

#include "platform/linux/X11Input.h"

#include <cstdlib>
#include <memory>

#include <xcb/screensaver.h>
#include <xcb/xtest.h>

#include "platform/linux/XcbConnection.h"

namespace {

template<typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

constexpr xcb_keysym_t kKeysymW = 0x0077;
constexpr xcb_keysym_t kKeysymControlL = 0xffe3;

xcb_keycode_t findKeycode(xcb_connection_t *c, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr),
        &std::free);
    if (!mapping)
        return 0;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    // The first column (the unshifted symbol of the first group) wins over later ones, so a layout that
    // also has W on some other level does not pick an odd key.
    for (int column = 0; column < perKeycode; ++column) {
        for (int i = 0; i < count; ++i) {
            if (keysyms[i * perKeycode + column] == keysym)
                return xcb_keycode_t(setup->min_keycode + i);
        }
    }
    return 0;
}

} // namespace

std::optional<std::chrono::milliseconds> X11Input::sinceLastInput(XcbConnection *connection)
{
    if (!connection->isConnected() || !connection->hasExtension(&xcb_screensaver_id))
        return std::nullopt;
    xcb_connection_t *c = connection->connection();
    Reply<xcb_screensaver_query_info_reply_t> info(
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, connection->root()), nullptr), &std::free);
    if (!info)
        return std::nullopt;
    return std::chrono::milliseconds(info->ms_since_user_input);
}

bool X11Input::sendCtrlW(XcbConnection *connection)
{
    if (!connection->isConnected() || !connection->hasExtension(&xcb_test_id))
        return false;
    xcb_connection_t *c = connection->connection();
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, connection->root()), nullptr), &std::free);
    if (!pointer)
        return false;
    constexpr uint16_t otherModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    if (pointer->mask & otherModifiers)
        return false;
    const xcb_keycode_t w = findKeycode(c, kKeysymW);
    const xcb_keycode_t control = findKeycode(c, kKeysymControlL);
    if (w == 0 || control == 0)
        return false;
    const xcb_window_t root = connection->root();
    xcb_test_fake_input(c, XCB_KEY_PRESS, control, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_PRESS, w, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, w, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, control, XCB_CURRENT_TIME, root, 0, 0, 0);
    connection->flush();
    return true;
}

uint8_t X11Input::keycodeFor(XcbConnection *connection, uint32_t keysym)
{
    return connection->isConnected() ? findKeycode(connection->connection(), keysym) : 0;
}

#include "platform/linux/KeyDeliveryWatch.h"

#include <cstdlib>
#include <memory>

#include <xcb/xinput.h>

#include "platform/linux/XcbConnection.h"

KeyDeliveryWatch::KeyDeliveryWatch(XcbConnection *connection)
    : m_connection(connection)
{
    if (!m_connection || !m_connection->isConnected())
        return;
    xcb_connection_t *c = m_connection->connection();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    // The server sends XInput 2 events only to a client that has said which version it speaks; raw
    // events reach a client that is not grabbing from 2.1 on.
    std::unique_ptr<xcb_input_xi_query_version_reply_t, decltype(&std::free)> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr), &std::free);
    if (!version || (version->major_version == 2 && version->minor_version < 1))
        return;
    m_opcode = extension->major_opcode;
    // In force before this returns: the keys to watch for are typed by another road than this
    // connection's requests.
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(c, select(true)), &std::free);
    m_watching = !error;
}

KeyDeliveryWatch::~KeyDeliveryWatch()
{
    if (m_watching && m_connection->isConnected()) {
        xcb_discard_reply(m_connection->connection(), select(false).sequence);
        m_connection->flush();
    }
}

xcb_void_cookie_t KeyDeliveryWatch::select(bool keys)
{
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } mask {};
    // The master keyboard's events only, so that each key counts once.
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.mask = keys ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE) : 0;
    return xcb_input_xi_select_events_checked(m_connection->connection(), m_connection->root(), 1, &mask.head);
}

bool KeyDeliveryWatch::waitForReleases(int count, std::chrono::milliseconds timeout)
{
    if (!m_watching)
        return false;
    if (m_releases >= count)
        return true;
    return m_connection->waitForEvent(
        [this, count](const xcb_generic_event_t *event) {
            if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
                return false;
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
            if (generic->extension == m_opcode && generic->event_type == XCB_INPUT_RAW_KEY_RELEASE)
                ++m_releases;
            return m_releases >= count;
        },
        timeout);
}

// A native Wayland test window for the Wayland tests: an xdg toplevel with an app id and a title.
//   tamso_wltestwindow APP_ID TITLE [--fullscreen]
// Reports on standard output, one a line: "ready", "keyboard" each time it gets the keyboard and
// "no keyboard" each time it loses it, "key <evdev code> <depressed modifier mask>" for each key
// pressed while it has the keyboard, "close" when the compositor asks it to close (it then exits). It
// also exits when standard input closes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xdg-shell-client-protocol.h>

namespace {

struct Window
{
    wl_compositor *compositor = nullptr;
    wl_shm *shm = nullptr;
    wl_seat *seat = nullptr;
    xdg_wm_base *wmBase = nullptr;
    wl_surface *surface = nullptr;
    wl_keyboard *keyboard = nullptr;
    unsigned modifiers = 0;
    bool configured = false;
    bool closing = false;
};

void report(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void handleGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *window = static_cast<Window *>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        window->compositor
            = static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        window->shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !window->seat)
        window->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        window->wmBase = static_cast<xdg_wm_base *>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}

void handleGlobalRemove(void *, wl_registry *, uint32_t)
{
}

void handleKeymap(void *, wl_keyboard *, uint32_t, int32_t fd, uint32_t)
{
    close(fd);
}
void handleEnter(void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *)
{
    report("keyboard");
}
void handleLeave(void *, wl_keyboard *, uint32_t, wl_surface *)
{
    report("no keyboard");
}
void handleKey(void *data, wl_keyboard *, uint32_t, uint32_t, uint32_t key, uint32_t state)
{
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        std::printf("key %u %u\n", key, static_cast<Window *>(data)->modifiers);
        std::fflush(stdout);
    }
}
void handleModifiers(void *data, wl_keyboard *, uint32_t, uint32_t depressed, uint32_t, uint32_t, uint32_t)
{
    static_cast<Window *>(data)->modifiers = depressed;
}
void handleRepeat(void *, wl_keyboard *, int32_t, int32_t)
{
}

const wl_keyboard_listener keyboardListener
    = {handleKeymap, handleEnter, handleLeave, handleKey, handleModifiers, handleRepeat};

void handleCapabilities(void *data, wl_seat *seat, uint32_t capabilities)
{
    auto *window = static_cast<Window *>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !window->keyboard) {
        window->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(window->keyboard, &keyboardListener, window);
    }
}
void handleSeatName(void *, wl_seat *, const char *)
{
}
const wl_seat_listener seatListener = {handleCapabilities, handleSeatName};

void handlePing(void *, xdg_wm_base *base, uint32_t serial)
{
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener wmBaseListener = {handlePing};

wl_buffer *makeBuffer(wl_shm *shm, int width, int height)
{
    const int stride = width * 4;
    const int size = stride * height;
    const int fd = memfd_create("tamso-wltestwindow", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return nullptr;
    void *pixels = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels != MAP_FAILED) {
        std::memset(pixels, 0x80, size_t(size));
        munmap(pixels, size_t(size));
    }
    wl_shm_pool *pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

void handleSurfaceConfigure(void *data, xdg_surface *surface, uint32_t serial)
{
    auto *window = static_cast<Window *>(data);
    xdg_surface_ack_configure(surface, serial);
    if (!window->configured) {
        window->configured = true;
        wl_surface_attach(window->surface, makeBuffer(window->shm, 320, 240), 0, 0);
        wl_surface_commit(window->surface);
        report("ready");
    }
}
const xdg_surface_listener surfaceListener = {handleSurfaceConfigure};

void handleToplevelConfigure(void *, xdg_toplevel *, int32_t, int32_t, wl_array *)
{
}
void handleToplevelClose(void *data, xdg_toplevel *)
{
    static_cast<Window *>(data)->closing = true;
    report("close");
}
const xdg_toplevel_listener toplevelListener = {handleToplevelConfigure, handleToplevelClose, nullptr, nullptr};

} // namespace

int main(int argc, char **argv)
{
    const bool fullscreen = argc == 4 && std::strcmp(argv[3], "--fullscreen") == 0;
    if (argc != 3 && !fullscreen) {
        std::fprintf(stderr, "usage: %s APP_ID TITLE [--fullscreen]\n", argv[0]);
        return 2;
    }
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Window window;
    const wl_registry_listener registryListener = {handleGlobal, handleGlobalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &window);
    wl_display_roundtrip(display);
    if (!window.compositor || !window.shm || !window.wmBase) {
        std::fprintf(stderr, "the compositor lacks xdg-shell\n");
        return 1;
    }
    xdg_wm_base_add_listener(window.wmBase, &wmBaseListener, nullptr);
    if (window.seat)
        wl_seat_add_listener(window.seat, &seatListener, &window);

    window.surface = wl_compositor_create_surface(window.compositor);
    xdg_surface *surface = xdg_wm_base_get_xdg_surface(window.wmBase, window.surface);
    xdg_surface_add_listener(surface, &surfaceListener, &window);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, &window);
    xdg_toplevel_set_app_id(toplevel, argv[1]);
    xdg_toplevel_set_title(toplevel, argv[2]);
    if (fullscreen)
        xdg_toplevel_set_fullscreen(toplevel, nullptr);
    wl_surface_commit(window.surface);

    while (!window.closing) {
        wl_display_flush(display);
        pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0)
                break;
        }
        if ((fds[0].revents & POLLIN) && wl_display_dispatch(display) < 0)
            break;
        if (fds[0].revents & (POLLHUP | POLLERR))
            break;
    }
    wl_display_disconnect(display);
    return 0;
}

# Sourced by the test and footprint scripts (not run on its own). start_private_desktop starts a private
# X server with a window manager and a tray, plus a notification service when given --notifications;
# it exports DISPLAY and appends each process id to the caller's array `pids`, which the caller ends.
start_private_desktop() {
    local displayfile
    displayfile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do
        [[ -s "$displayfile" ]] && break
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$displayfile")"
    rm -f "$displayfile"

    openbox >/dev/null 2>&1 &
    pids+=($!)
    if [[ "${1:-}" == "--notifications" ]]; then
        dunst >/dev/null 2>&1 &
        pids+=($!)
    fi
    trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
    pids+=($!)
    # Give the window manager a moment to take the root window before the first window is mapped.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
}

# start_private_keyring starts a keyring (the Secret Service) on the session bus, unlocked with a
# throwaway password, so that the app keeps its sign-in across restarts as on a desktop. Its process id
# is appended to `pids`.
start_private_keyring() {
    command -v gnome-keyring-daemon >/dev/null || return 0
    gnome-keyring-daemon --foreground --unlock --components=secrets < <(printf 'tamso-test') >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
        sleep 0.05
    done
}

# start_private_compositor DIR starts a headless sway with XWayland whose sockets live in DIR (made
# here, removed by the caller), for the Wayland tests only: it exports TAMSO_TEST_WAYLAND_DISPLAY (the
# socket's path), TAMSO_TEST_SWAYSOCK and TAMSO_TEST_XWAYLAND_DISPLAY, never WAYLAND_DISPLAY, so every
# other test still sees an X11 session. sway refuses to run as root, so under root it runs as the
# unprivileged user nobody (root's test processes can still reach its sockets). Without sway, or when
# it does not come up, it says so and the Wayland tests skip. Its process id is appended to `pids`.
start_private_compositor() {
    local dir="$1" run=() socket ipc xdisplay
    command -v sway >/dev/null || { echo "sway is not installed: the Wayland tests will skip" >&2; return 0; }
    mkdir -p "$dir"
    if [[ $(id -u) -eq 0 ]]; then
        chown 65534:65534 "$dir"
        run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    chmod 700 "$dir"
    # sway gives the programs it starts the display of its XWayland. Other test runs on this machine may
    # start X servers at the same moment, so a socket that appears is no sign of which one is sway's.
    printf '#!/bin/sh\nprintf "%%s\\n" "${DISPLAY#:}" >%q\n' "$dir/display" >"$dir/tell-display"
    chmod 755 "$dir/tell-display"
    printf 'xwayland enable\nexec %q\n' "$dir/tell-display" >"$dir/config"
    chmod 644 "$dir/config"
    env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman "${run[@]}" sway -c "$dir/config" >"$dir/log" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        socket="$(find "$dir" -maxdepth 1 -type s -name 'wayland-*' | head -n1)"
        ipc="$(find "$dir" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -n1)"
        xdisplay="$(cat "$dir/display" 2>/dev/null || true)"
        [[ -n "$socket" && -n "$ipc" && "$xdisplay" =~ ^[0-9]+$ && -S "/tmp/.X11-unix/X$xdisplay" ]] && break
        sleep 0.05
    done
    if [[ -z "$socket" || -z "$ipc" || ! "$xdisplay" =~ ^[0-9]+$ || ! -S "/tmp/.X11-unix/X$xdisplay" ]]; then
        echo "the headless compositor did not start: the Wayland tests will skip; its log:" >&2
        cat "$dir/log" >&2 || true
        return 0
    fi
    # XWayland admits its own user only; the tests' X11 windows are this user's.
    if [[ ${#run[@]} -gt 0 ]] &&
        ! env -i PATH="$PATH" DISPLAY=":$xdisplay" "${run[@]}" xhost "+si:localuser:$(id -un)" >/dev/null 2>&1; then
        echo "XWayland did not admit $(id -un): the XWayland cases will fail" >&2
    fi
    export TAMSO_TEST_WAYLAND_DISPLAY="$socket" TAMSO_TEST_SWAYSOCK="$ipc" TAMSO_TEST_XWAYLAND_DISPLAY=":$xdisplay"
}

source "$(dirname "${BASH_SOURCE[0]}")/private-root.sh"
source "$(dirname "${BASH_SOURCE[0]}")/private-kwin.sh"
# start_private_gnome: the headless GNOME Shell for the GNOME tests.
source "$(dirname "${BASH_SOURCE[0]}")/private-gnome.sh"

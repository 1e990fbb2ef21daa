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

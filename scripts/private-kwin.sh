# Sourced by private-desktop.sh (not run on its own).
#
# start_private_kwin DIR PROGRAM starts a headless KWin (KDE's compositor) with XWayland for the KDE
# tests only, everything in DIR (made here, removed by the caller): its sockets, its settings and a
# session bus of its own, so that the names KWin takes there (the screen saver's among them) never
# meet the other tests. It exports TAMSO_TEST_KWIN_WAYLAND_DISPLAY (the socket's path),
# TAMSO_TEST_KWIN_XWAYLAND_DISPLAY and TAMSO_TEST_KWIN_DBUS (the bus's address), never
# WAYLAND_DISPLAY. KWin offers its fake input and its screenshots only to a program whose desktop entry
# asks for them: PROGRAM (the test executable) gets such an entry. KWin runs as the calling user, root included: it reads the
# clients' executables under /proc to match them with their entries. Without KWin, or when it does not
# come up, it says so and the KDE tests skip. Its process ids are appended to `pids`.
start_private_kwin() {
    local dir="$1" program="$2" bus socket xdisplay
    command -v kwin_wayland >/dev/null || { echo "kwin_wayland is not installed: the KDE tests will skip" >&2; return 0; }
    mkdir -p "$dir"/{runtime,config,cache,data/applications}
    chmod 700 "$dir/runtime"
    # Debian's binary carries a file capability, which a container may refuse to run; a copy has none.
    cp "$(command -v kwin_wayland)" "$dir/kwin_wayland"
    # No lock screen: the seat sits idle for minutes while the other tests run.
    printf '[Daemon]\nAutolock=false\nLockOnResume=false\n' >"$dir/config/kscreenlockerrc"
    if [[ "$program" =~ ^[A-Za-z0-9/._+-]+$ ]]; then
        printf '[Desktop Entry]\nType=Application\nName=tamso tests\nExec=%s\n%s\n%s\n' "$program" \
            X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2 \
            >"$dir/data/applications/tamso-wayland-tests.desktop"
    else
        echo "the test program's path needs quoting in a desktop entry: the KDE keystroke cases will fail" >&2
    fi
    # Started by KWin once XWayland runs, with its DISPLAY (and no arguments).
    printf '#!/bin/sh\nprintf "%%s\\n" "$DISPLAY" >%q\n' "$dir/display" >"$dir/tell-display"
    chmod +x "$dir/tell-display"

    bus="unix:path=$dir/bus"
    dbus-daemon --session --nofork --nopidfile --address="$bus" >/dev/null 2>&1 &
    pids+=($!)
    env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" \
        XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/data" DBUS_SESSION_BUS_ADDRESS="$bus" \
        "$dir/kwin_wayland" --virtual --xwayland --socket kwin-test --width 1280 --height 800 \
        "$dir/tell-display" >"$dir/log" 2>&1 &
    pids+=($!)
    socket="$dir/runtime/kwin-test"
    for _ in $(seq 200); do
        xdisplay="$(cat "$dir/display" 2>/dev/null || true)"
        if [[ -S "$socket" && -n "$xdisplay" ]] && DBUS_SESSION_BUS_ADDRESS="$bus" dbus-send --session \
            --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:org.kde.KWin \
            2>/dev/null | grep -q true; then
            export TAMSO_TEST_KWIN_WAYLAND_DISPLAY="$socket" TAMSO_TEST_KWIN_XWAYLAND_DISPLAY="$xdisplay" \
                TAMSO_TEST_KWIN_DBUS="$bus"
            return 0
        fi
        sleep 0.05
    done
    echo "KWin did not start: the KDE tests will skip; its log:" >&2
    cat "$dir/log" >&2 || true
    return 0
}

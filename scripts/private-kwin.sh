# Sourced by private-desktop.sh (not run on its own).
#
# start_private_kwin DIR PROGRAM [ROOT NAME] starts a headless KWin (KDE's compositor) with XWayland for
# the KDE tests only, everything in DIR (made here, removed by the caller): its sockets, its settings and
# a session bus of its own, so that the names KWin takes there (the screen saver's among them) never
# meet the other tests. It exports TAMSO_TEST_KWIN_WAYLAND_DISPLAY (the socket's path),
# TAMSO_TEST_KWIN_XWAYLAND_DISPLAY and TAMSO_TEST_KWIN_DBUS (the bus's address), never
# WAYLAND_DISPLAY. With ROOT, the KWin of that Debian root runs (in_root) and the variables start with
# NAME instead of TAMSO_TEST_KWIN. KWin offers its fake input and its screenshots only to a program whose
# desktop entry asks for them: PROGRAM (the test executable) gets such an entry. KWin runs as the calling
# user, root included: it reads the clients' executables under /proc to match them with their entries.
# Without KWin, or when it does not come up, it says so (NAME_MISSING says why) and the KDE tests skip.
# Its process ids are appended to `pids`.
start_private_kwin() {
    local dir="$1" program="$2" root="${3:-}" name="${4:-TAMSO_TEST_KWIN}" bus socket xdisplay
    if [[ ! -x "$root/usr/bin/kwin_wayland" ]]; then
        echo "kwin_wayland is not installed${root:+ in $root}: the $name tests will skip" >&2
        return 0
    fi
    mkdir -p "$dir"/{runtime,config/menus,cache,data/applications}
    chmod 700 "$dir/runtime"
    # Debian's binary carries a file capability, which a container may refuse to run; a copy has none.
    cp "$root/usr/bin/kwin_wayland" "$dir/kwin_wayland"
    # No lock screen: the seat sits idle for minutes while the other tests run.
    printf '[Daemon]\nAutolock=false\nLockOnResume=false\n' >"$dir/config/kscreenlockerrc"
    if [[ "$program" =~ ^[A-Za-z0-9/._+-]+$ ]]; then
        printf '[Desktop Entry]\nType=Application\nName=tamso tests\nExec=%s\n%s\n%s\n' "$program" \
            X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2 \
            >"$dir/data/applications/tamso-wayland-tests.desktop"
    else
        echo "the test program's path needs quoting in a desktop entry: the KDE keystroke cases will fail" >&2
    fi
    # KDE Frameworks 6 list an application only when a menu holds it (a Plasma session has one): this
    # menu holds every entry.
    cat >"$dir/config/menus/applications.menu" <<'MENU'
<!DOCTYPE Menu PUBLIC "-//freedesktop//DTD Menu 1.0//EN" "http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd">
<Menu>
  <Name>Applications</Name>
  <DefaultAppDirs/>
  <Include><All/></Include>
</Menu>
MENU
    # Started by KWin once XWayland runs, with its DISPLAY (and no arguments).
    printf '#!/bin/sh\nprintf "%%s\\n" "$DISPLAY" >%q\n' "$dir/display" >"$dir/tell-display"
    chmod +x "$dir/tell-display"

    bus="unix:path=$dir/bus"
    (in_root "$root" dbus-daemon --session --nofork --nopidfile --address="$bus" >/dev/null 2>&1) &
    pids+=($!)
    (in_root "$root" env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" \
        XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/data" DBUS_SESSION_BUS_ADDRESS="$bus" \
        "$dir/kwin_wayland" --virtual --xwayland --socket kwin-test --width 1280 --height 800 \
        "$dir/tell-display" >"$dir/log" 2>&1) &
    pids+=($!)
    socket="$dir/runtime/kwin-test"
    for _ in $(seq 200); do
        xdisplay="$(cat "$dir/display" 2>/dev/null || true)"
        if [[ -S "$socket" && -n "$xdisplay" ]] && DBUS_SESSION_BUS_ADDRESS="$bus" dbus-send --session \
            --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:org.kde.KWin \
            2>/dev/null | grep -q true; then
            export "${name}_WAYLAND_DISPLAY=$socket" "${name}_XWAYLAND_DISPLAY=$xdisplay" "${name}_DBUS=$bus"
            return 0
        fi
        sleep 0.05
    done
    echo "KWin did not start: the $name tests will skip; its log:" >&2
    export "${name}_MISSING=KWin did not start"
    cat "$dir/log" >&2 || true
    return 0
}

# Sourced by scripts/private-desktop.sh. start_private_gnome DIR EXTENSION CLIENT [ROOT NAME] starts a
# headless GNOME Shell (Wayland, with XWayland) for the GNOME tests, with our Shell extension (the folder
# EXTENSION) installed and enabled, answering CLIENT as the app's executable. Everything it needs lives in
# DIR (made here, removed by the caller): a system bus of its own (the shell asks it for the login manager
# and more), a session bus of its own (so the shell's services, notifications among them, never meet the
# rest of the suite's), its settings and its runtime folder. It exports TAMSO_TEST_GNOME_BUS (the
# session bus's address), TAMSO_TEST_GNOME_WAYLAND_DISPLAY (the socket's path),
# TAMSO_TEST_GNOME_XWAYLAND_DISPLAY and TAMSO_TEST_GNOME_XAUTHORITY; with ROOT, the GNOME Shell of that
# Debian root runs (in_root) and the variables start with NAME instead of TAMSO_TEST_GNOME. Without
# gnome-shell, or when it does not come up, it says so and the GNOME tests skip. Process ids are
# appended to `pids`.
start_private_gnome() {
    local dir="$1" extension="$2" client="$3" root="${4:-}" name="${5:-TAMSO_TEST_GNOME}"
    local uuid environment=() xdisplay="" xauthority="" shell
    if [[ ! -x "$root/usr/bin/gnome-shell" ]]; then
        echo "gnome-shell is not installed${root:+ in $root}: the $name tests will skip" >&2
        return 0
    fi
    uuid="$(basename "$extension")"
    mkdir -p "$dir"/{home,config,cache,runtime,prefix/bin,prefix/share/gnome-shell/extensions}
    chmod 700 "$dir/runtime"
    # The extension answers the executable installed beside it: <prefix>/bin/tamso.
    cp -r "$extension" "$dir/prefix/share/gnome-shell/extensions/$uuid"
    ln -s "$(realpath -m "$client")" "$dir/prefix/bin/tamso"
    cat >"$dir/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="$(id -un)"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
    environment=(PATH="$PATH" HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config"
        XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/prefix/share" XDG_CURRENT_DESKTOP=GNOME
        XDG_SESSION_TYPE=wayland LANG=C.UTF-8
        DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/system_bus_socket"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/session_bus_socket")
    (in_root "$root" env -i "${environment[@]}" dbus-daemon --nofork --config-file="$dir/system.conf" >/dev/null 2>&1) &
    pids+=($!)
    (in_root "$root" env -i "${environment[@]}" dbus-daemon --nofork --session \
        --address="unix:path=$dir/session_bus_socket" >/dev/null 2>&1) &
    pids+=($!)
    for _ in $(seq 100); do
        [[ -S "$dir/system_bus_socket" && -S "$dir/session_bus_socket" ]] && break
        sleep 0.05
    done
    if ! (in_root "$root" env -i "${environment[@]}" gsettings set org.gnome.shell enabled-extensions "['$uuid']") 2>"$dir/log"; then
        echo "could not enable the GNOME Shell extension: the $name tests will skip; $(cat "$dir/log")" >&2
        export "${name}_MISSING=could not enable the GNOME Shell extension"
        return 0
    fi
    # The shell may crash on its way out when the test run ends it: no core file lands in the caller's folder.
    (cd "$dir" && ulimit -c 0 &&
        in_root "$root" env -i "${environment[@]}" gnome-shell --headless --wayland --virtual-monitor 1280x800 >"$dir/log" 2>&1) &
    shell=$!
    pids+=($shell)
    for _ in $(seq 400); do
        xdisplay="$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$dir/log" | head -n1)"
        xauthority="$(find "$dir/runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n1)"
        [[ -S "$dir/runtime/wayland-0" && -n "$xdisplay" && -n "$xauthority" ]] &&
            grep -q 'GNOME Shell started' "$dir/log" && break
        kill -0 "$shell" 2>/dev/null || break
        sleep 0.05
    done
    if [[ ! -S "$dir/runtime/wayland-0" || -z "$xdisplay" || -z "$xauthority" ]] || ! grep -q 'GNOME Shell started' "$dir/log"; then
        echo "the headless GNOME Shell did not start: the $name tests will skip; its log:" >&2
        export "${name}_MISSING=the headless GNOME Shell did not start"
        cat "$dir/log" >&2 || true
        return 0
    fi
    export "${name}_BUS=unix:path=$dir/session_bus_socket" "${name}_WAYLAND_DISPLAY=$dir/runtime/wayland-0"
    export "${name}_XWAYLAND_DISPLAY=$xdisplay" "${name}_XAUTHORITY=$xauthority"
}

#!/usr/bin/env bash
# The running application's footprint: starts the real app on a private X server with a window
# manager and a tray, in awareness mode with onboarding done, and reports its resident memory and the
# CPU time it used over a quiet stretch, first with the main window closed (only the tray item and the
# tracker run), then with the window open on the dashboard.
#
#   bench/footprint.sh [path/to/tamso] [seconds per phase, default 60]
#
# Without a path it builds the Release binary in build-bench/. Figures come from /proc.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-}"
seconds="${2:-60}"

if [[ -z "$binary" ]]; then
    "$root/scripts/deps.sh" --test
    cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMSO_BUILD_TESTS=OFF >/dev/null
    cmake --build "$root/build-bench" --target tamso >/dev/null
    binary="$root/build-bench/tamso"
fi
binary="$(realpath "$binary")"

# Everything private: home, settings, data, display, session bus.
if [[ -z "${TAMSO_FOOTPRINT_INNER:-}" ]]; then
    session="$(mktemp -d)"
    trap 'rm -rf "$session"' EXIT
    mkdir -p "$session"/{home,config/TamsoMac,data,cache,runtime}
    chmod 700 "$session/runtime"
    # Onboarding done, so the window shows the main window's dashboard; every other setting default
    # (awareness mode, no account linked).
    printf '{"onboardingCompleted": {"bool": true}}\n' >"$session/config/TamsoMac/defaults.json"
    export HOME="$session/home" XDG_CONFIG_HOME="$session/config" XDG_DATA_HOME="$session/data"
    export XDG_CACHE_HOME="$session/cache" XDG_RUNTIME_DIR="$session/runtime"
    export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb TAMSO_FOOTPRINT_INNER=1
    unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
    status=0
    dbus-run-session -- "$0" "$binary" "$seconds" || status=$?
    exit "$status"
fi

pids=()
app=""
cleanup() {
    [[ -n "$app" ]] && kill -TERM "$app" 2>/dev/null && wait "$app" 2>/dev/null
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

source "$root/scripts/private-desktop.sh"
start_private_desktop
sleep 1

ticks="$(getconf CLK_TCK)"
# User plus system CPU time of a process, in clock ticks (the fields after the command name).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# The application's window while the window manager lists it (mapped); the tray icon, also named
# "tamso", is not among the managed windows.
visible_window() {
    local window
    for window in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        if xprop -id "$window" _NET_WM_PID 2>/dev/null | grep -q "= $app\$"; then
            echo "$window"
            return
        fi
    done
}
wait_for() {
    for _ in $(seq 200); do
        eval "$1" && return 0
        sleep 0.05
    done
    echo "footprint: timed out waiting for: $1" >&2
    return 1
}

# One quiet stretch: CPU used over it and the resident size at its end, each beside its goal (a resident
# goal of 0 means none).
measure() {
    local before after
    before="$(cpu_ticks "$app")"
    sleep "$seconds"
    after="$(cpu_ticks "$app")"
    local rss
    rss="$(rss_kib "$app")"
    awk -v label="$1" -v rss="$rss" -v used="$((after - before))" -v hz="$ticks" -v secs="$seconds" \
        -v goalRss="$2" -v goalCpu="$3" 'BEGIN {
        cpu = 100 * used / hz / secs
        printf "%-34s resident %7.1f MiB", label, rss / 1024
        if (goalRss > 0)
            printf " (goal %d MiB %s)", goalRss, (rss / 1024 <= goalRss) ? "ok" : "OVER"
        printf "   cpu %6.2f s in %d s (%5.2f %% of one core; goal %d %% %s)\n", used / hz, secs, cpu, goalCpu,
            (cpu <= goalCpu) ? "ok" : "OVER" }'
}

"$binary" >/dev/null 2>&1 &
app=$!
wait_for '[[ -n "$(visible_window)" ]]'
window="$(visible_window)"
# Close the window the way a user does; the application stays in the tray.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+w
wait_for '[[ -z "$(visible_window)" ]]'
sleep 2
echo "tamso footprint ($(basename "$binary"), ${seconds} s per phase)"
measure "window closed, tray only:" 40 5

# Starting it again brings the running window back (one instance).
"$binary" >/dev/null 2>&1 || true
wait_for '[[ -n "$(visible_window)" ]]'
sleep 2
measure "window open on the dashboard:" 0 5

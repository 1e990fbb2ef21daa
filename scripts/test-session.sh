#!/usr/bin/env bash
# The inside of scripts/test.sh, run on the private session bus: starts the display, window manager,
# tray and notification service, then CTest.
set -euo pipefail
build="$1"
shift

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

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
dunst >/dev/null 2>&1 &
pids+=($!)
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
pids+=($!)
# Give the window manager a moment to take the root window before the first test maps a window.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

cd "$build"
ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"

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

source "$(dirname "$0")/private-desktop.sh"
start_private_desktop --notifications
start_private_keyring

cd "$build"
ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"

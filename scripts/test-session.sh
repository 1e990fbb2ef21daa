#!/usr/bin/env bash
# The inside of scripts/test.sh, run on the private session bus: starts the display, window manager,
# tray and notification service (and the headless Wayland compositors, sway, KWin and GNOME Shell, for
# the Wayland tests), then CTest.
set -euo pipefail
build="$1"
shift

pids=()
compositor="$(mktemp -d)"
# The compositor may run as another user, who must reach its own folder inside this one.
chmod 711 "$compositor"
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$compositor"
}
trap cleanup EXIT

source "$(dirname "$0")/private-desktop.sh"
start_private_desktop --notifications
start_private_keyring
start_private_compositor "$compositor/sway"
start_private_kwin "$compositor/kwin" "$build/tests/tests_wayland"
start_private_gnome "$compositor/gnome" "$build/gnome-shell/tamso@tamso.app" "$build/tests/tests_wayland"
# GNOME Shell 48 and KWin 6 from the Debian 13 root scripts/test.sh made (TAMSO_NEWER_DESKTOPS_ROOT); when
# it could not, TAMSO_NEWER_DESKTOPS_MISSING says why and their cases skip with that.
if [[ -n "${TAMSO_NEWER_DESKTOPS_ROOT:-}" ]]; then
    start_private_kwin "$compositor/kwin6" "$build/tests/tests_wayland" "$TAMSO_NEWER_DESKTOPS_ROOT" TAMSO_TEST_KWIN6
    start_private_gnome "$compositor/gnome48" "$build/gnome-shell/tamso-gnome45@tamso.app" \
        "$build/tests/tests_wayland" "$TAMSO_NEWER_DESKTOPS_ROOT" TAMSO_TEST_GNOME48
else
    export TAMSO_TEST_KWIN6_MISSING="${TAMSO_NEWER_DESKTOPS_MISSING:-no Debian 13 root was made}"
    export TAMSO_TEST_GNOME48_MISSING="$TAMSO_TEST_KWIN6_MISSING"
fi

cd "$build"
# The x11 and wayland cases take turns on their displays and spend most of their time waiting for other
# processes, so two more tests run than there are cores.
ctest --output-on-failure --timeout 600 -j "$(($(nproc) + 2))" "$@"

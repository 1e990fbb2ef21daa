#!/usr/bin/env bash
# Builds everything and runs the tests inside a private session: its own D-Bus session bus, a private
# Xvfb display with openbox, a tray (trayer) and a notification service (dunst), and a private HOME
# and XDG folders, so no test touches the real home or desktop. Extra arguments go to ctest
# (for example: scripts/test.sh -L engine).
#
# With --sanitize first, the build has AddressSanitizer and UndefinedBehaviorSanitizer in its own
# folder (build-sanitize) and runs every test but the x11 ones; any report fails the test it came from.
#
# Each stage (packages, build, tests) prints its wall and CPU time; with TAMSO_STAGE_LOG set, the
# figures are also appended to that file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/stage-time.sh

run="normal"
build="${TAMSO_TEST_BUILD_DIR:-$root/build-test}"
options=()
if [[ "${1:-}" == "--sanitize" ]]; then
    shift
    run="sanitizer"
    build="${TAMSO_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
    options+=(-DTAMSO_SANITIZE=ON)
    # The x11 and wayland cases drive real browsers, compositors and processes for seconds at a time;
    # the unit tests are what the sanitizers are for.
    set -- -LE 'x11|wayland' "$@"
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
fi

# What the build needs comes first, with the tool that makes the Debian 13 root below. The browsers,
# compositors and desktop the tests drive are most of the download on a new machine, so they install while
# the tree builds, at a lower priority than the compiler.
stage packages scripts/deps.sh --test-first
test_packages_log="$(mktemp)"
nice -n 10 scripts/deps.sh --test >"$test_packages_log" 2>&1 &
test_packages=$!
# A failed build must not leave apt half-way through an install.
trap 'wait "$test_packages" 2>/dev/null; rm -f "$test_packages_log"' EXIT
install_test_packages() {
    local status=0
    wait "$test_packages" || status=$?
    cat "$test_packages_log"
    return "$status"
}

# Line tables are all a failing test's stack needs; full debug information costs a tenth more compile time
# and much more linking. Unity batches of two dozen sources halve the compile time of a whole tree
# (TAMSO_UNITY_BUILD=OFF builds each source on its own, for a quicker edit-and-rebuild loop).
build_tree() {
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
        -DCMAKE_UNITY_BUILD="${TAMSO_UNITY_BUILD:-ON}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=24 \
        -DTAMSO_BUILD_TESTS=ON "${options[@]}"
    cmake --build "$build"
}
# GNOME Shell 48 and KWin 6 come from a Debian 13 root (scripts/newer-desktops-root.sh), made or found
# while the tree builds: it waits mostly on the network and on unpacking, at a lower priority than the
# compiler. A run that leaves the Wayland tests out (the sanitizer run, -L with other labels,
# TAMSO_NEWER_DESKTOPS=0) does not make it.
newer_desktops=1
if [[ "$run" == sanitizer || "${TAMSO_NEWER_DESKTOPS:-1}" == 0 ]]; then
    newer_desktops=0
fi
for ((i = 1; i < $#; ++i)); do
    if [[ "${!i}" == -L ]]; then
        next=$((i + 1))
        [[ "${!next}" == *wayland* ]] || newer_desktops=0
    fi
done
if ((newer_desktops)); then
    newer_root="$(mktemp)"
    stage "root (background)" nice -n 10 bash -c '"$0" >"$1"' "$root/scripts/newer-desktops-root.sh" "$newer_root" &
    newer_job=$!
fi

stage "$run build" build_tree
stage "$run test packages" install_test_packages

if ((newer_desktops)); then
    waited="$(date +%s.%N)"
    if wait "$newer_job" && [[ -s "$newer_root" ]]; then
        export TAMSO_NEWER_DESKTOPS_ROOT="$(tail -n1 "$newer_root")"
    else
        export TAMSO_NEWER_DESKTOPS_MISSING="the Debian 13 root could not be made (see scripts/newer-desktops-root.sh in the output)"
        echo "$TAMSO_NEWER_DESKTOPS_MISSING: the GNOME Shell 48 and KWin 6 cases will skip" >&2
    fi
    rm -f "$newer_root"
    # What the root cost in wall time: the wait for it once the build was done.
    waited="$(awk "BEGIN { print $(date +%s.%N) - $waited }")"
    printf '== the Debian 13 root kept the tests waiting %.0f s after the build\n' "$waited"
    if [[ -n "${TAMSO_STAGE_LOG:-}" ]]; then
        printf 'root wait\t%s\t0\t0\t0\n' "$waited" >>"$TAMSO_STAGE_LOG"
    fi
fi

session="$(mktemp -d)"
trap 'rm -rf "$session" "$test_packages_log"' EXIT
mkdir -p "$session"/{home,config,data,cache,runtime}
chmod 700 "$session/runtime"
export HOME="$session/home"
export XDG_CONFIG_HOME="$session/config" XDG_DATA_HOME="$session/data" XDG_CACHE_HOME="$session/cache"
export XDG_RUNTIME_DIR="$session/runtime"
export TZ="${TZ:-Europe/Berlin}" LANG=C.UTF-8 LC_ALL=C.UTF-8
export QT_MEDIA_BACKEND=ffmpeg
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

stage "$run tests" dbus-run-session -- "$root/scripts/test-session.sh" "$build" "$@"

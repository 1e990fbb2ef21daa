#!/usr/bin/env bash
# Each page and sheet at rest, the standing shield and the shield's latency: every state is shown by the
# screen gallery live (the gallery's profile, time running) on a private X server with a window manager
# and a tray, left 3 s to settle, then the CPU time of its process is counted over a quiet stretch.
# Each figure is printed beside its goal.
#
#   bench/screens.sh path/to/tamso-gallery [seconds per state, default 60] [runs per state, default 1]
#
# The gallery is built with the tests (build-test or the benchmark build with tests on).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
gallery="$(realpath "${1:?usage: bench/screens.sh path/to/tamso-gallery [seconds] [runs]}")"
seconds="${2:-60}"
runs="${3:-1}"

if [[ -z "${TAMSO_SCREENS_INNER:-}" ]]; then
    session="$(mktemp -d)"
    trap 'rm -rf "$session"' EXIT
    mkdir -p "$session"/{home,config,data,cache,runtime}
    chmod 700 "$session/runtime"
    export HOME="$session/home" XDG_CONFIG_HOME="$session/config" XDG_DATA_HOME="$session/data"
    export XDG_CACHE_HOME="$session/cache" XDG_RUNTIME_DIR="$session/runtime"
    export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb TAMSO_SCREENS_INNER=1
    unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
    status=0
    dbus-run-session -- "$0" "$gallery" "$seconds" "$runs" || status=$?
    exit "$status"
fi

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT
source "$root/scripts/private-desktop.sh"
start_private_desktop
sleep 1

# What is measured: a label and the gallery's state. Every one has the same goal at rest. The first, a
# still picture, shows what moving the gallery's time along costs by itself.
states=(
    "(the measuring alone)|tray-label"
    "dashboard|main-dashboard"
    "statistics|main-charts"
    "challenges|main-challenges"
    "friends|main-friends"
    "leaderboard|main-leaderboard"
    "settings|main-settings"
    "aura information sheet|sheet-aura-info"
    "aura sheet (dashboard)|dashboard-sheet-aura"
    "balance screen|dashboard-sheet-balance"
    "focus-mode sheet|focus-sheet"
    "onboarding welcome|onboarding-welcome"
    "a standing shield|shield-soft-app"
)
goal_cpu=5

echo "tamso screens at rest ($(basename "$gallery"), ${seconds} s each, ${runs} run(s); goal: under ${goal_cpu} % of one core)"
for entry in "${states[@]}"; do
    label="${entry%%|*}"
    state="${entry#*|}"
    figures=()
    resident=""
    for _ in $(seq "$runs"); do
        line="$("$gallery" --live "$state" --seconds "$seconds" 2>/dev/null | tail -n1)" || line=""
        cpu="$(sed -n 's/.*cpu *\([0-9.]*\) %.*/\1/p' <<<"$line")"
        resident="$(sed -n 's/.*resident *\([0-9.]*\) MiB.*/\1/p' <<<"$line")"
        [[ -n "$cpu" ]] && figures+=("$cpu")
    done
    if [[ ${#figures[@]} -eq 0 ]]; then
        printf '%-26s (could not be shown: %s)\n' "$label" "$state"
        continue
    fi
    sorted="$(printf '%s\n' "${figures[@]}" | sort -g | paste -sd' ')"
    worst="$(printf '%s\n' "${figures[@]}" | sort -g | tail -n1)"
    verdict="$(awk -v c="$worst" -v g="$goal_cpu" 'BEGIN { print (c <= g) ? "ok" : "OVER" }')"
    printf '%-26s cpu %-22s %% of one core (goal %s)  %-4s  resident %s MiB\n' "$label" "$sorted" "$goal_cpu" \
        "$verdict" "$resident"
done

output="$("$gallery" --shield-latency 20 2>/dev/null)" || output=""
sed -n '/shield cpu/p' <<<"$output"
latency="$(tail -n1 <<<"$output")"
median="$(sed -n 's/.*median *\([0-9.]*\).*/\1/p' <<<"$latency")"
if [[ -n "$median" ]]; then
    verdict="$(awk -v m="$median" 'BEGIN { print (m <= 50) ? "ok" : "OVER" }')"
    printf '%s   (goal: median within 50 ms)  %s\n' "$latency" "$verdict"
else
    echo "shield latency: could not be measured"
fi

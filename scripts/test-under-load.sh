#!/usr/bin/env bash
# Runs tests while every core this script may use is oversubscribed four times over, as on a loaded CI
# machine: stress-ng keeps four busy workers per core running until the last run ends. The tests run
# RUNS times in a row (default 3) and the first failing run ends it. Extra arguments go to
# scripts/test.sh; without any, the x11 and wayland areas run.
#
#   scripts/test-under-load.sh                          # x11 and wayland, three runs
#   RUNS=10 scripts/test-under-load.sh -R 'GnomeSessionTest.Activations'
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${RUNS:-3}"
(($# > 0)) || set -- -L 'x11|wayland'

"$root/scripts/deps.sh" --test
workers=$((4 * $(nproc)))
stress-ng --cpu "$workers" --timeout 0 --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true' EXIT

for ((run = 1; run <= runs; ++run)); do
    echo "== run $run of $runs, with $workers busy workers on $(nproc) cores (load $(cut -d' ' -f1 /proc/loadavg))"
    "$root/scripts/test.sh" "$@"
done
echo "== all $runs runs passed under load"

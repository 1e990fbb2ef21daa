#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one. Extra arguments go to every benchmark program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/deps.sh --test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMSO_BUILD_TESTS=ON -DTAMSO_BUILD_BENCHMARKS=ON
cmake --build build-bench
export QT_QPA_PLATFORM=offscreen
for program in build-bench/bench/bench_*; do
    [[ -f "$program" && -x "$program" ]] || continue
    echo "== $(basename "$program")"
    "$program" "$@"
done
# The running application's memory and CPU, window closed and open.
bench/footprint.sh build-bench/tamso
# Each page and sheet at rest, the standing shield and how soon a shield is up.
bench/screens.sh build-bench/tools/gallery/tamso-gallery

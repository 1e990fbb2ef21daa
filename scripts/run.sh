#!/usr/bin/env bash
# Builds the app in Release into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMSO_BUILD_TESTS=OFF
cmake --build build
exec build/tamso "$@"

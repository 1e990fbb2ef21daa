#!/usr/bin/env bash
# Builds the app in Release into build-package/ and makes its Debian package there
# (build-package/tamso_<version>_<architecture>.deb), with the dependencies found from the libraries
# it links. Install it with: sudo apt install ./build-package/tamso_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMSO_BUILD_TESTS=OFF
cmake --build build-package
cpack --config build-package/CPackConfig.cmake -B build-package

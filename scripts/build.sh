#!/usr/bin/env bash
# Configures and builds into build/ (warnings are errors). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(dirname "$0")/install-deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORY_WERROR=ON "$@"
cmake --build build -j "$(nproc)"

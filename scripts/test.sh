#!/usr/bin/env bash
# Installs what is missing, builds, checks the formatting and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || true)
if [ -n "$files" ]; then
  echo "$files" | xargs clang-format --dry-run --Werror
fi
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300

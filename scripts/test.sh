#!/usr/bin/env bash
# Installs what is missing, builds, checks the formatting and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
# Formatting of the tracked sources (the repo's .clang-format).
git ls-files -z '*.cpp' '*.h' 2>/dev/null | xargs -0 -r ls -d 2>/dev/null | xargs -r clang-format --dry-run --Werror
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300

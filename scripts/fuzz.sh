#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs the CSV reader's fuzzer.
# Usage: scripts/fuzz.sh [seconds] [extra libFuzzer arguments]   (default 60 seconds)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
build="${VANTORY_FUZZ_BUILD:-build-fuzz}"
cxx="${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14)}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DVANTORY_BUILD_FUZZ=ON -DVANTORY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_csv_parser -j "${FUZZ_JOBS:-6}"
# New inputs go to the build folder's corpus; the committed seeds stay as they are.
mkdir -p "$build/fuzz-corpus/csv"
exec "$build/tests/fuzz/fuzz_csv_parser" "$build/fuzz-corpus/csv" tests/fuzz/corpus \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=16384 -dict=tests/fuzz/csv.dict -print_final_stats=1 "$@"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (every library with ASan, UBSan and the
# fuzzer's coverage) and runs each in turn: the CSV reader, the site document reader and the
# settings panels' description reader.
# Usage: scripts/fuzz.sh [seconds per target] [extra libFuzzer arguments]   (default 60 seconds)
#        FUZZ_TARGETS="document" scripts/fuzz.sh 600 -jobs=2 -workers=2
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
build="${VANTORY_FUZZ_BUILD:-build-fuzz}"
cxx="${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14)}"
targets="${FUZZ_TARGETS:-csv document panel}"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DVANTORY_BUILD_FUZZ=ON -DVANTORY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_csv_parser fuzz_document fuzz_panel_description -j "${FUZZ_JOBS:-4}"

# New inputs go to the build folder's corpus, crashing ones to its fuzz-artifacts; the committed
# seeds stay as they are.
run() {
    local name="$1" target="$2"
    shift 2
    mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts"
    echo "== $target for ${seconds}s"
    "$build/tests/fuzz/$target" "$build/fuzz-corpus/$name" "$@" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" "${extra[@]}"
}
extra=("$@")
for name in $targets; do
    case "$name" in
    csv) run csv fuzz_csv_parser tests/fuzz/corpus -max_len=16384 -dict=tests/fuzz/csv.dict ;;
    document) run document fuzz_document tests/fuzz/corpus-document -max_len=65536 -dict=tests/fuzz/document.dict ;;
    panel) run panel fuzz_panel_description Resources/Panels -max_len=65536 -dict=tests/fuzz/panel.dict ;;
    *) echo "unknown fuzz target '$name' (csv, document, panel)" >&2; exit 2 ;;
    esac
done

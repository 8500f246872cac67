#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly on its
# seed corpus.  FUZZ_SECONDS (default 15) is the time per target.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
shopt -s nullglob
targets=("$root"/fuzz/fuzz_*.cpp)
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets"
    exit 0
fi
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKORRIN_BUILD_FUZZ=ON -DKORRIN_BUILD_TESTS=OFF -DKORRIN_BUILD_BENCH=OFF -DKORRIN_WERROR=OFF
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export QT_QPA_PLATFORM=offscreen
for src in "${targets[@]}"; do
    name="$(basename "$src" .cpp)"
    work="$(mktemp -d)"
    if [ -d "$root/fuzz/corpus/$name" ]; then
        cp -r "$root/fuzz/corpus/$name/." "$work/"
    fi
    echo "== $name"
    artifacts="$(mktemp -d)"
    if ! "$build/fuzz/$name" -max_total_time="${FUZZ_SECONDS:-15}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work"; then
        echo "$name failed; the input that did it:" >&2
        ls "$artifacts" >&2
        for f in "$artifacts"/*; do [ -f "$f" ] && od -c "$f" | head -20 >&2; done
        exit 1
    fi
    rm -rf "$work" "$artifacts"
done
echo "fuzzing finished"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one on its seed
# corpus.
#   scripts/fuzz.sh          the short smoke run of CI (FUZZ_SECONDS, default
#                            15 seconds per target)
#   scripts/fuzz.sh 600      ten minutes per target
#   scripts/fuzz.sh 600 fuzz_stiffness fuzz_templatefile
#                            only the targets named
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-15}}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: $0 [seconds per target] [target...]" >&2
    exit 2
fi
shift || true
"$root/scripts/deps.sh"
shopt -s nullglob
targets=()
if [ $# -gt 0 ]; then
    for name in "$@"; do
        if [ ! -f "$root/fuzz/$name.cpp" ]; then
            echo "no fuzz target $name" >&2
            exit 2
        fi
        targets+=("$root/fuzz/$name.cpp")
    done
else
    targets=("$root"/fuzz/fuzz_*.cpp)
fi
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

# Inputs as long as the XML targets need for deep nesting and wide documents
# (their seeds go past 100 KB); the binary and JSON readers keep libFuzzer's
# default, taken from their seeds.
max_len_of() {
    case "$1" in
        fuzz_stiffness|fuzz_stiffnessfile|fuzz_templatefile|fuzz_templateset|fuzz_templatesuite) echo 262144 ;;
        *) echo 0 ;;
    esac
}

for src in "${targets[@]}"; do
    name="$(basename "$src" .cpp)"
    work="$(mktemp -d)"
    if [ -d "$root/fuzz/corpus/$name" ]; then
        cp -r "$root/fuzz/corpus/$name/." "$work/"
    fi
    echo "== $name (${seconds}s)"
    artifacts="$(mktemp -d)"
    max_len=()
    if [ "$(max_len_of "$name")" -gt 0 ]; then
        max_len=(-max_len="$(max_len_of "$name")")
    fi
    if ! "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${max_len[@]}" \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work"; then
        echo "$name failed; the input that did it:" >&2
        ls "$artifacts" >&2
        for f in "$artifacts"/*; do [ -f "$f" ] && od -c "$f" | head -20 >&2; done
        exit 1
    fi
    rm -rf "$work" "$artifacts"
done
echo "fuzzing finished"

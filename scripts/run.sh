#!/usr/bin/env bash
# Builds the project and starts the host program with the plug-in loaded on
# the demo figure. Extra arguments go to the host program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)"
exec "$root/build/bin/hxhost" "$@"

#!/usr/bin/env bash
# Builds the project and starts the host program with the plug-in loaded on
# the demo figure. Extra arguments go to the host program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# A run that ends by itself, or one asking for help, needs no display; any
# other run needs one, and without it Qt would only abort after the build.
headless=0
for arg in "$@"; do
    case "$arg" in
        --help|--help-all|-h|-\?|--info|--quit|--screenshot|--screenshot=*|--save-scene|--save-scene=*) headless=1 ;;
    esac
done
if [[ $headless == 0 && -z "${QT_QPA_PLATFORM:-}" && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are not set); run headless with --quit, --screenshot or --save-scene, or use QT_QPA_PLATFORM=offscreen $0 ... or xvfb-run $0 ..." >&2
    exit 1
fi
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)"
exec "$root/build/bin/hxhost" "$@"

#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it
# installs what is missing; otherwise it prints the apt-get line and fails.
set -euo pipefail

KORRIN_PACKAGES=(build-essential cmake ninja-build pkg-config clang
    qtbase5-dev libqt5opengl5-dev qtscript5-dev qttools5-dev-tools
    libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libode-dev nettle-dev
    libgtest-dev libbenchmark-dev xvfb xauth)

missing=()
for pkg in "${KORRIN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y "${missing[@]}"

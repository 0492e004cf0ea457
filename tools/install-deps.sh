#!/usr/bin/env bash
# Makes sure the Debian packages Herd Rush builds, tests and runs with are installed.
# Silent when everything is there. As root it installs what is missing; otherwise it prints the
# command to run and fails, so `make` stops before a confusing CMake error.
# `install-deps.sh web` also makes sure of what the browser build and its test need: Debian's
# emscripten, and Chromium with npm for the headless browser test.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev libsdl2-dev libbox2d-dev libstb-dev fonts-dejavu-core
    libcurl4-openssl-dev libharfbuzz-dev libfribidi-dev fonts-noto-core
    libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
    xvfb xauth clang-format clang
)
if [ "${1:-}" = "web" ]; then
    packages+=(emscripten chromium)
    # A Node.js from elsewhere may bring its own npm, which Debian's npm package would clash with.
    command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "install-deps: dpkg-query not found; this script supports Debian and its derivatives." >&2
    echo "install-deps: install these packages by hand: ${packages[*]}" >&2
    exit 1
fi

is_installed() {
    [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" = "install ok installed" ]
}

missing=()
for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing Debian packages; install them with:" >&2
    echo "sudo apt-get install -y ${missing[*]}"
    exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"

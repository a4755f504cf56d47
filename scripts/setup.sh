#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for Vorlane, then configures and builds it.
# Usage: scripts/setup.sh [BUILD_DIR] [TARGET...]   (default: build, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
targets=("$@")

packages=(
    cmake ninja-build g++ pkg-config dpkg-dev desktop-file-utils appstream
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev qt6-httpserver-dev qcoro-qt6-dev
    qt6-webengine-dev libgl-dev libgl1-mesa-dri libsodium-dev libfontconfig-dev
    fonts-noto-color-emoji fonts-material-design-icons-iconfont xvfb xauth tzdata
    at-spi2-core dbus-daemon openssl trayer
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

echo "Configuring in $build_dir/ (RelWithDebInfo)..."
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "Building ${targets[*]:-everything} (ninja shows [done/total])..."
cmake --build "$build_dir" ${targets[@]:+--target "${targets[@]}"}

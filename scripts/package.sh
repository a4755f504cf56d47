#!/usr/bin/env bash
# Builds the Debian package of the app and installs it on this machine (Debian 12): the program
# as /usr/bin/vorlane, the menu entry and icon. The reference server is not part of it.
# Usage: scripts/package.sh [BUILD_DIR]   (default: build; the package lands in BUILD_DIR/package/)
# Remove it again with: apt-get purge vorlane
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
scripts/setup.sh "$build_dir" vorlane_installed_parts

mkdir -p "$build_dir/package"
out=$(cd "$build_dir/package" && pwd)
rm -f "$out"/vorlane_*.deb
cpack --config "$build_dir/CPackConfig.cmake" -B "$out"
deb=$(ls "$out"/vorlane_*.deb)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$deb"
echo "Installed: start Vorlane from the menu or run vorlane; remove it with '${sudo:+sudo }apt-get purge vorlane'."

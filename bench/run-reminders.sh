#!/usr/bin/env bash
# Reminders and tray benchmark: one check, one tray refresh, and the idle cost of their minute
# clock beside a bare event loop.
# Usage: bench/run-reminders.sh [SECONDS] [BUILD_DIR]   (defaults 130 and build; RelWithDebInfo)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${2:-build}
scripts/setup.sh "$build_dir" reminderbench >/dev/null
echo "machine: $(nproc) cores, $(uname -r)"
"$build_dir/bench/reminderbench" "${1:-130}"

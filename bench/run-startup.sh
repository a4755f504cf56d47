#!/usr/bin/env bash
# Start-up benchmark: the app against the reference server vs a bare Qt window, same run.
# Usage: bench/run-startup.sh [RUNS] [BUILD_DIR]   (defaults 15 and build; RelWithDebInfo)
# QT_QPA_PLATFORM=xcb under xvfb-run for a real window.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${2:-build}
scripts/setup.sh "$build_dir" >/dev/null
source bench/devserver.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "platform: $QT_QPA_PLATFORM, machine: $(nproc) cores, $(uname -r)"
"$build_dir/bench/startupbench" "$build_dir/app/vorlane" "$build_dir/bench/barewindow" "${1:-15}" -- \
    --config "$work/vorlane.conf" --settings-file "$work/settings.ini" --data-dir "$work/data"

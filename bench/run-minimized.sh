#!/usr/bin/env bash
# Start-up with --minimized against a normal start, on a virtual display with a tray host
# (trayer), each beside a bare Qt window in the same run.
# Usage: bench/run-minimized.sh [RUNS] [BUILD_DIR]   (defaults 15 and build; RelWithDebInfo)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${2:-build}
scripts/setup.sh "$build_dir" vorlane vorlane-devserver startupbench barewindow >/dev/null
source bench/devserver.sh
echo "machine: $(nproc) cores, $(uname -r)"
export QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled:
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    trayer --edge top --align right --widthtype request --height 32 &
    tray=$!
    sleep 1 # trayer takes the tray selection
    set -- "$@"
    echo "== normal start"
    "$0" "$1" "$2" "$3" -- --config "$4/vorlane.conf" --settings-file "$4/normal.ini" --data-dir "$4/normal"
    echo "== --minimized (in the tray)"
    "$0" "$1" "$2" "$3" -- --config "$4/vorlane.conf" --settings-file "$4/min.ini" --data-dir "$4/min" --minimized
    kill $tray' \
    "$build_dir/bench/startupbench" "$build_dir/app/vorlane" "$build_dir/bench/barewindow" "${1:-15}" "$work"

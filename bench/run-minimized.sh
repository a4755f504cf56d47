#!/usr/bin/env bash
# Start-up with --minimized against a normal start, on a virtual display with a tray host
# (trayer), each beside a bare Qt window in the same run.
# Usage: bench/run-minimized.sh [RUNS] [BUILD_DIR]   (defaults 15 and build; RelWithDebInfo)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${2:-build}
scripts/setup.sh "$build_dir" vorlane vorlane-devserver startupbench barewindow >/dev/null
work=$(mktemp -d)
trap 'kill $server_pid 2>/dev/null || true; rm -rf "$work"' EXIT
"$build_dir/server/vorlane-devserver" --port 0 >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do grep -q '^listening on' "$work/server.log" && break; sleep 0.1; done
base=$(sed -n '1s/^listening on //p' "$work/server.log")
printf '[vorlane]\nserver_base_url=%s\ntask_board_url=%s/tasks\nip_echo_url_1=%s/ip\nip_echo_url_2=%s/ip\nip_echo_url_3=%s/ip\nai_service_url=%s\nai_service_key=bench\n' \
    "$base" "$base" "$base" "$base" "$base" "$base" >"$work/vorlane.conf"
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

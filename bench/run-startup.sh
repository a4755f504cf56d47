#!/usr/bin/env bash
# Start-up benchmark: the app against the reference server vs a bare Qt window, same run.
# Usage: bench/run-startup.sh [RUNS] [BUILD_DIR]   (defaults 15 and build; RelWithDebInfo)
# QT_QPA_PLATFORM=xcb under xvfb-run for a real window.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${2:-build}
scripts/setup.sh "$build_dir" >/dev/null
work=$(mktemp -d)
trap 'kill $server_pid 2>/dev/null || true; rm -rf "$work"' EXIT
"$build_dir/server/vorlane-devserver" --port 0 >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do grep -q '^listening on' "$work/server.log" && break; sleep 0.1; done
base=$(sed -n '1s/^listening on //p' "$work/server.log")
printf '[vorlane]\nserver_base_url=%s\ntask_board_url=%s/tasks\nip_echo_url_1=%s/ip\nip_echo_url_2=%s/ip\nip_echo_url_3=%s/ip\nai_service_url=%s\nai_service_key=bench\n' \
    "$base" "$base" "$base" "$base" "$base" "$base" >"$work/vorlane.conf"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "platform: $QT_QPA_PLATFORM, machine: $(nproc) cores, $(uname -r)"
"$build_dir/bench/startupbench" "$build_dir/app/vorlane" "$build_dir/bench/barewindow" "${1:-15}" -- \
    --config "$work/vorlane.conf" --settings-file "$work/settings.ini" --data-dir "$work/data"

#!/usr/bin/env bash
# Builds the app and the reference server, starts the server with demo data on 127.0.0.1 and
# opens the app against it. Everything it writes stays in .run/ (delete it to start afresh).
# Usage: scripts/run-demo.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
scripts/setup.sh "$build_dir" vorlane vorlane-devserver

run_dir=$PWD/.run
mkdir -p "$run_dir/data"
ai_key=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')

"$build_dir/server/vorlane-devserver" --host 127.0.0.1 --port 0 --db "$run_dir/server.db" --seed-demo \
    --ai-key "$ai_key" >"$run_dir/server.log" 2>&1 &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true' EXIT

base=""
for _ in $(seq 1 100); do
    base=$(sed -n '1s/^listening on //p' "$run_dir/server.log")
    [ -n "$base" ] && break
    kill -0 $server_pid 2>/dev/null || { cat "$run_dir/server.log"; exit 1; }
    sleep 0.1
done
[ -n "$base" ] || { echo "The reference server did not start:"; cat "$run_dir/server.log"; exit 1; }

cat >"$run_dir/vorlane.conf" <<CONF
[vorlane]
server_base_url=$base
task_board_url=$base/tasks
ip_echo_url_1=$base/ip
ip_echo_url_2=$base/ip
ip_echo_url_3=$base/ip
ai_service_url=$base
ai_service_key=$ai_key
CONF
chmod 600 "$run_dir/vorlane.conf"

echo "Reference server: $base (log: $run_dir/server.log)"
grep '^demo account' "$run_dir/server.log" || true

app=("$build_dir/app/vorlane" --config "$run_dir/vorlane.conf" --settings-file "$run_dir/settings.ini"
    --data-dir "$run_dir/data")
echo "Log file: $run_dir/data/vorlane.log"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
    "${app[@]}"
    exit
fi

# No display: the window opens on a virtual one (Xvfb), which nothing shows by itself.
display_number=99
while [ -e "/tmp/.X11-unix/X$display_number" ]; do display_number=$((display_number + 1)); done
echo "No display found: the window opens on the virtual display :$display_number, which nothing shows."
echo "To see it, either"
echo "  - attach a VNC server to it, e.g. 'x11vnc -display :$display_number -localhost' (package x11vnc),"
echo "    and open a VNC viewer on localhost:5900, or"
echo "  - let the app write a picture of its first screen and quit:"
echo "    VORLANE_EXIT_AFTER_FIRST_SCREEN=$run_dir/first-screen.png scripts/run-demo.sh"
echo "Stop the app with Ctrl+C."
xvfb-run -n "$display_number" -s "-screen 0 1280x900x24" "${app[@]}"

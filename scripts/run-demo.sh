#!/usr/bin/env bash
# Builds Vorlane, starts the reference server with demo data on 127.0.0.1 and opens the app
# against it. Everything it writes stays in .run/ (delete it to start afresh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

run_dir=$PWD/.run
mkdir -p "$run_dir/data"
ai_key=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')

build/server/vorlane-devserver --host 127.0.0.1 --port 0 --db "$run_dir/server.db" --seed-demo \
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

launcher=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: running under xvfb-run."
    launcher=(xvfb-run -a)
fi
"${launcher[@]}" build/app/vorlane --config "$run_dir/vorlane.conf" --settings-file "$run_dir/settings.ini" \
    --data-dir "$run_dir/data"

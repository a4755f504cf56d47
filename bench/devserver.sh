# Sourced by the start-up benches: starts the reference server from $build_dir on a free port
# (with the options in the array devserver_options, if set) and writes $work/vorlane.conf
# pointing every address at it; both go when the script exits.
work=$(mktemp -d)
trap 'kill $server_pid 2>/dev/null || true; rm -rf "$work"' EXIT
"$build_dir/server/vorlane-devserver" --port 0 ${devserver_options[@]+"${devserver_options[@]}"} >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do grep -q '^listening on' "$work/server.log" && break; sleep 0.1; done
base=$(sed -n '1s/^listening on //p' "$work/server.log")
printf '[vorlane]\nserver_base_url=%s\ntask_board_url=%s/tasks\nip_echo_url_1=%s/ip\nip_echo_url_2=%s/ip\nip_echo_url_3=%s/ip\nai_service_url=%s\nai_service_key=bench\n' \
    "$base" "$base" "$base" "$base" "$base" "$base" >"$work/vorlane.conf"

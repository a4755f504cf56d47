# shellcheck shell=bash
# Shared by the install tests: sourced, not run.
fail() {
    echo "FAIL: $*"
    exit 1
}

# start_to_first_screen PROGRAM DIR PICTURE [LAUNCHER...]: starts an installed program to its
# first screen with its configuration, settings, data and home in DIR, every address on
# 127.0.0.1 (nothing listens there), saving the screen to PICTURE ("1": no picture); prints what
# it printed and fails when it fails.
start_to_first_screen() {
    local program=$1 dir=$2 picture=$3
    shift 3
    cat >"$dir/vorlane.conf" <<CONF
[vorlane]
server_base_url=http://127.0.0.1:9
task_board_url=http://127.0.0.1:9/tasks
ip_echo_url_1=http://127.0.0.1:9/ip
ip_echo_url_2=http://127.0.0.1:9/ip
ip_echo_url_3=http://127.0.0.1:9/ip
ai_service_url=http://127.0.0.1:9
ai_service_key=unused
CONF
    HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache \
        VORLANE_EXIT_AFTER_FIRST_SCREEN=$picture \
        "$@" "$program" --config "$dir/vorlane.conf" --settings-file "$dir/settings.ini" \
        --data-dir "$dir/appdata" 2>&1
}

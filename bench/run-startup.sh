#!/usr/bin/env bash
# Start-up benchmark: three starts of the app against the reference server, each alternating
# with a bare Qt window in the same run: to the login screen (empty settings), to the lock
# screen and to the calendar page (an employee signed in, checked in an hour ago; the session
# locked or active).
# Usage: bench/run-startup.sh [RUNS] [BUILD_DIR] [APP]
#   (defaults 15, build and BUILD_DIR/app/vorlane; RelWithDebInfo; APP measures another build
#   of the app, e.g. a copy of an earlier one, with the same server and fixtures)
# QT_QPA_PLATFORM=xcb under xvfb-run for a real window.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build_dir=${2:-build}
app=${3:-$build_dir/app/vorlane}
scripts/setup.sh "$build_dir" vorlane vorlane-devserver startupbench barewindow signedinfixture >/dev/null
devserver_options=(--seed-demo)
source bench/devserver.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "platform: $QT_QPA_PLATFORM, machine: $(nproc) cores, $(uname -r), load: $(cut -d' ' -f1-3 /proc/loadavg)"

app_args() { # NAME
    echo --config "$work/vorlane.conf" --settings-file "$work/$1.ini" --data-dir "$work/$1"
}
for who in locked active; do
    "$build_dir/bench/signedinfixture" "$work/$who.ini" "$work/$who" "$who" >/dev/null
    # One run that lasts: it sends the stored check-in, as the first start after a tap offline
    # would, so the measured starts find the day as the server knows it.
    # shellcheck disable=SC2046
    timeout 5 "$app" $(app_args "$who") >/dev/null 2>&1 || true
done

for start in "login screen:login" "lock screen:locked" "calendar page:active"; do
    echo "== start to the ${start%%:*}"
    # shellcheck disable=SC2046
    "$build_dir/bench/startupbench" "$app" "$build_dir/bench/barewindow" "$runs" -- $(app_args "${start##*:}")
done

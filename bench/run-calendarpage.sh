#!/usr/bin/env bash
# Calendar page benchmark: full build and idle tick with 1,000 log entries, beside a bare
# window of the same widget count, in one run. Usage: bench/run-calendarpage.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
scripts/setup.sh "$build_dir" >/dev/null
echo "date: $(date -u +%Y-%m-%d), machine: $(nproc) cores, $(uname -r)"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build_dir/bench/calendarpagebench"

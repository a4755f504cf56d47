#!/usr/bin/env bash
# Attendance benchmark: tap-to-durable latency beside a bare SQLite insert, and sync throughput
# beside the bare request loop of the same HTTP client, and the same sync over HTTPS, in one run.
# Usage: bench/run-attendance.sh [TAPS] [RECORDS]   (defaults 1000 and 1000)
# The data lies in a temporary folder under the build folder (a real disk, so fsync counts).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build >/dev/null
cd build
echo "date: $(date -u +%Y-%m-%d), build: RelWithDebInfo, filesystem: $(df -T . | awk 'NR==2 {print $2}')"
./bench/attendancebench ./server/vorlane-devserver "${1:-1000}" "${2:-1000}"

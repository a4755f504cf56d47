#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: once in the machine's time zone,
# then under a zone with daylight-saving changes and one with a half-hour offset, where the
# local-time rules can fail in ways UTC never shows. Tests labelled "once" (long, and about no
# time of day) run in the first pass only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
ctest --test-dir build --output-on-failure --parallel 2 --timeout 600
for zone in America/New_York Asia/Kolkata; do
    echo "Tests under TZ=$zone"
    TZ=$zone ctest --test-dir build --output-on-failure --parallel 2 --timeout 600 --label-exclude once
done

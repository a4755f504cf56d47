#!/usr/bin/env bash
# Stored password benchmark: one Argon2id verification beside the older SHA-256 one, same run.
# Usage: bench/run-password.sh [RUNS]   (default 15; BUILD_DIR picks the build folder, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
scripts/setup.sh "$build_dir" >/dev/null
echo "date: $(date -u +%Y-%m-%d), build: RelWithDebInfo, machine: $(nproc) cores, $(uname -r), load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build_dir"/bench/passwordbench "${1:-15}"

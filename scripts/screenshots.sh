#!/usr/bin/env bash
# Refreshes the pictures in docs/screens/ from the GUI tests (which otherwise save into a
# temporary folder). Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
scripts/setup.sh "$build_dir"
screens='tst_signinscreens|tst_calendarpage|tst_taskboard$|tst_latereasonscreen|tst_shell|tst_leaverequestdialog|tst_proxysignin|tst_certificatemessage|tst_aboutdialog|tst_settingsdialog|tst_tray'
VORLANE_SCREENSHOT_DIR=$PWD/docs/screens ctest --test-dir "$build_dir" --output-on-failure -R "$screens"
# The same screens in the high-contrast palette. Checks of a standard colour fail there by design,
# so this pass is for its pictures only.
VORLANE_SCREENSHOT_CONTRAST=high VORLANE_SCREENSHOT_DIR=$PWD/docs/screens/high-contrast \
    ctest --test-dir "$build_dir" -R "$screens" > /dev/null || true
echo "Screens written to docs/screens/ and docs/screens/high-contrast/"

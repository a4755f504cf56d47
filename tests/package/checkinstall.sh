#!/usr/bin/env bash
# Installs the build under a temporary prefix and checks what lands where, that the desktop
# entry and the AppStream file are valid, that the icons have the sizes their folders say, that
# nothing installed names the build folder, and that the program started from there finds its
# task board module there. Then the reference server's own component.
# Usage: checkinstall.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
id=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# shellcheck source=tests/package/startprogram.sh
source "$(dirname "$0")/startprogram.sh"

prefix=$tmp/usr
cmake --install "$build" --prefix "$prefix" --strip >"$tmp/install.log" || {
    cat "$tmp/install.log"
    fail "cmake --install failed"
}

expected="bin/vorlane
lib/vorlane/vorlane-network.so
lib/vorlane/vorlane-taskboard.so
share/applications/$id.desktop
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/metainfo/$id.metainfo.xml"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the layout:
$(diff <(echo "$expected") <(echo "$installed"))"

# Width and height of a PNG: the two big-endian words after its IHDR tag.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 48 256; do
    got=$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done

if grep -rl --binary-files=binary -F "$build" "$prefix" >"$tmp/named"; then
    fail "installed files name the build folder $build: $(cat "$tmp/named")"
fi

# The program as installed under this prefix: no display needed.
output=$(start_to_first_screen "$prefix/bin/vorlane" "$tmp" 1 env QT_QPA_PLATFORM=offscreen) ||
    fail "the installed program failed: $output"
for module in "Network module: $prefix/lib/vorlane/vorlane-network.so" \
    "Task board module: $prefix/lib/vorlane/vorlane-taskboard.so"; do
    grep -qxF "$module" <<<"$output" || fail "the installed program does not find its modules under $prefix: $output"
done
grep -qF "first screen painted: loginPage" <<<"$output" || fail "no first screen: $output"

# The reference server only when asked for.
cmake --install "$build" --prefix "$tmp/devserver" --component devserver >"$tmp/devserver.log" || {
    cat "$tmp/devserver.log"
    fail "installing the devserver component failed"
}
installed=$(cd "$tmp/devserver" && find . -type f | sed 's|^\./||')
[ "$installed" = "bin/vorlane-devserver" ] || fail "the devserver component installs: $installed"

missing=()
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "SKIP: ${missing[*]} not installed (scripts/setup.sh installs them); the layout is right"
    exit 77
fi
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
echo "install layout as expected"

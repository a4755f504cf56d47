#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt-get, runs the installed
# program (its version, then its first screen on a virtual display with the task board module
# found where the package put it) and purges the package again, also when a step fails.
# Usage: installpackage.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
skip() {
    echo "SKIP: $*"
    exit 77
}
# shellcheck source=tests/package/startprogram.sh
source "$(dirname "$0")/startprogram.sh"

for tool in dpkg apt-get; do
    command -v "$tool" >/dev/null || skip "no $tool on this machine"
done
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
if dpkg-query -W -f='${Status}' vorlane 2>/dev/null | grep -q "ok installed"; then
    skip "a vorlane package is already installed here; it is left alone"
fi
for tool in dpkg-shlibdeps xvfb-run; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

tmp=$(mktemp -d)
chmod 755 "$tmp" # apt reads the package as its own unprivileged user
installed=false
cleanup() {
    if $installed; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vorlane >/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log"
    fail "cpack failed"
}
debs=("$tmp"/out/vorlane_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no vorlane_${version}_*.deb: $(ls "$tmp/out")"
deb=${debs[0]}

# What apt and the software centre read: the libraries of both the program and the module
# (dpkg-shlibdeps), and what they load at run time without linking it.
[ "$(dpkg-deb -f "$deb" Package)" = vorlane ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6webenginewidgets6 libqt6sql6-sqlite \
    fonts-material-design-icons-iconfont fonts-noto-color-emoji; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
if dpkg-deb -c "$deb" | grep -q vorlane-devserver; then
    fail "the package holds the reference server"
fi

# Everything it depends on is on the machine already (scripts/setup.sh): nothing is fetched.
others=$(apt-get install -s --no-install-recommends "$deb" | awk '/^Inst / && $2 != "vorlane" { print $2 }')
[ -z "$others" ] || fail "the package would fetch: $others (scripts/setup.sh installs them)"
installed=true
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1 || {
    cat "$tmp/apt.log"
    fail "apt-get install $deb failed"
}
[ -x /usr/bin/vorlane ] || fail "no /usr/bin/vorlane"

got=$(/usr/bin/vorlane --version)
[ "$got" = "Vorlane $version" ] || fail "/usr/bin/vorlane --version printed: $got"

module=/usr/lib/vorlane/vorlane-taskboard.so
for installed in "$module" /usr/lib/vorlane/vorlane-network.so; do
    if ldd "$installed" | grep -q "not found"; then
        fail "the installed module $installed misses libraries: $(ldd "$installed" | grep "not found")"
    fi
done

picture=$tmp/first-screen.png
output=$(start_to_first_screen /usr/bin/vorlane "$tmp" "$picture" \
    env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24") ||
    fail "the installed program failed: $output"
grep -qxF "Task board module: $module" <<<"$output" || fail "the module is not found at $module: $output"
grep -qxF "Network module: /usr/lib/vorlane/vorlane-network.so" <<<"$output" ||
    fail "the network module is not found: $output"
grep -qF "first screen painted: loginPage" <<<"$output" || fail "no first screen: $output"
[ -s "$picture" ] || fail "no picture of the first screen"

installed=false
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vorlane >"$tmp/purge.log" 2>&1 || {
    cat "$tmp/purge.log"
    fail "apt-get purge vorlane failed"
}
! dpkg-query -W -f='${Status}' vorlane 2>/dev/null | grep -q "ok installed" || fail "vorlane still installed"
for path in /usr/bin/vorlane /usr/lib/vorlane; do
    [ ! -e "$path" ] || fail "$path is left after the purge"
done
echo "package $(basename "$deb") installed, started and removed"

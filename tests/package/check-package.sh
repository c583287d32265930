#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and checks it with the
# ecosystem's own tools: lintian, desktop-file-validate, appstreamcli; then
# runs both programs from the unpacked files.
#   check-package.sh BUILD_DIR VERSION
set -eu
build=$(cd "$1" && pwd)
version=$2
work=$build/package-check
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
deb=$(ls "$work"/*.deb)
[ "$(basename "$deb")" = "camsite-planner_${version}_$(dpkg --print-architecture).deb" ] \
    || fail "unexpected package name $(basename "$deb")"

# The control data: the version from CMake, libraries found by dpkg-shlibdeps
# and the plug-in no link shows.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt5core5a libqt5widgets5 libpoppler-qt5-1 libxlsxwriter libqt5sql5-sqlite; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

# lintian: no error and no warning (informational tags are listed).
lintian --allow-root --display-info --fail-on error,warning "$deb" || fail "lintian"

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/"*.desktop || fail "desktop-file-validate"
# The metainfo with the desktop entry and icon beside it; no network here, so
# the screenshot addresses are checked for their form only.
appstreamcli validate --no-net "$root/usr/share/metainfo/"*.metainfo.xml || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
for size in 16 22 24 32 48 64 128 256; do
    f=$root/usr/share/icons/hicolor/${size}x$size/apps/camSitePlanner.png
    identify -format '%wx%h' "$f" 2>/dev/null | grep -qx "${size}x$size" || fail "icon $f is not ${size}x$size"
done
for page in camSitePlanner camsite-calc; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -qi "^\.TH \"*$page" || fail "man page of $page"
done
for code in RUS CHS; do
    [ -s "$root/usr/share/camSitePlanner/Norvale AI.$code.pdf" ] || fail "manual $code missing"
done

# The unpacked programs find their language files through the links.
out=$("$root/usr/bin/camsite-calc" --version | head -n 1)
[ "$out" = "camsite-calc $version" ] || fail "camsite-calc --version printed: $out"
echo '{"focalLength":12}' | "$root/usr/bin/camsite-calc" --language RUS visible >/dev/null \
    || fail "camsite-calc does not find its language files"
out=$("$root/usr/bin/camSitePlanner" --version | head -n 1)
[ "$out" = "camSitePlanner $version" ] || fail "camSitePlanner --version printed: $out"
mkdir -p "$work/home/config" "$work/home/data" "$work/home/runtime"
chmod 700 "$work/home/runtime"
out=$(env QT_QPA_PLATFORM=offscreen CAMSITE_STARTUP_CHECK=1 XDG_CONFIG_HOME="$work/home/config" \
      XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/home/runtime" \
      "$root/usr/bin/camSitePlanner" 2>"$work/start.log") || { cat "$work/start.log" >&2; fail "the program did not start"; }
echo "$out" | grep -q "^language=$root/usr/lib/camSitePlanner/language/.*\.xml$" \
    || fail "the program did not load a language file from the package: $out"
echo "package checks passed: $(basename "$deb")"

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the manual's screenshots from the program, in every language, under
# a virtual X server, into doc/manual/images/<CODE>/. Run by hand after a
# change of the window (needs xvfb, xdotool, imagemagick and sqlite3):
#   doc/manual/shots/take-screenshots.sh [BUILD_DIR]
# The thermal page shows yard.camplan (its site picture is yard-site.svg),
# with the camera names in each language.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../../build}" && pwd)
images=$here/../images
for tool in xvfb-run xdotool import sqlite3; do
    command -v $tool >/dev/null || { echo "take-screenshots: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/inside.sh" <<'INSIDE'
set -eu
start() { # CODE [PLAN]: the program in a fresh home, in language CODE
    home=$work/home-$1
    rm -rf "$home"; mkdir -p "$home/config/NORVALE" "$home/data" "$home/runtime"
    chmod 700 "$home/runtime"
    printf '[General]\nlanguage=%s\n' "$1" >"$home/config/NORVALE/camSitePlanner.conf"
    XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime \
        "$build/bin/camSitePlanner" ${2:-} >"$work/program-$1.log" 2>&1 &
    pid=$!
    sleep ${WAIT:-5}
}
stop() { kill $pid; wait $pid 2>/dev/null || true; }
# The window opens at 1280 x 720 in the top-left corner.
shot() { import -window root -crop "$1" "$2"; }
for code in ENU RUS CHS; do
    mkdir -p "$images/$code"
    start $code
    shot 1280x720+0+0 "$images/$code/visible-page.png"
    xdotool mousemove 1203 20 click 1   # the menu button of the title bar
    sleep 1.5
    shot 640x330+880+0 "$images/$code/menu.png"
    stop
    plan=$work/yard-$code.camplan
    cp "$here/yard.camplan" "$plan"
    case $code in
    RUS) names="Ворота Офис Стоянка Въезд" ;;
    CHS) names="大门 办公楼 停车场 入口" ;;
    *) names="Gate Office Parking Gate" ;;
    esac
    set -- $names
    sqlite3 "$plan" "UPDATE cameras SET name='$1' WHERE seq=0; UPDATE cameras SET name='$2' WHERE seq=1;
                     UPDATE cameras SET name='$3' WHERE seq=2; UPDATE icons SET text='$4' WHERE kind=3;"
    WAIT=8 start $code "$plan"
    shot 1280x720+0+0 "$images/$code/thermal-page.png"
    stop
done
INSIDE
work=$work build=$build images=$images here=$here \
    xvfb-run -a -s "-screen 0 1920x1080x24" sh "$work/inside.sh"
for f in "$images"/*/*.png; do
    convert "$f" -strip -define png:compression-level=9 "$f"
done
echo "screenshots written to $images"

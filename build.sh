#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up on a fresh Debian 12 machine (run as root or through sudo).
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing, build, run every test
#                     (then again built with AddressSanitizer and UBSan)
#   ./build.sh package  install what is missing, build, make the Debian
#                     package in build/package
set -eu
cd "$(dirname "$0")"
mode=${1:-run}

missing=""
for p in $(grep -v '^#' debian-packages.txt); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi

jobs=$(nproc 2>/dev/null || echo 2)
build() { # build folder, extra cmake arguments
    dir=$1; shift
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" -j "$jobs"
}

case "$mode" in
run)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec build/bin/camSitePlanner
    ;;
test)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
    # Second run under the sanitizers; any report fails the run.
    build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCAMSITE_SANITIZE=ON
    (cd build-sanitize && QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --output-on-failure -j "$jobs")
    ;;
package)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    (cd build && cpack -G DEB)
    ls build/package/*.deb
    ;;
*)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac

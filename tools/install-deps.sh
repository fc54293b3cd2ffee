#!/bin/sh
# Installs the Debian packages Gridwell needs. Quiet when everything is already there; uses sudo
# when not run as root.
#
#   install-deps.sh run    what building and running the program needs (make run)
#   install-deps.sh        that, and what the tests, the benchmarks and the fuzz targets need
#                          besides (make test, make bench, .ci/run)
set -e
# The program: a C++20 compiler, CMake, and Qt 6 Widgets (whose CMake files ask for OpenGL's
# headers). The Qt libraries bring the X11 platform plugin and fonts with them.
RUN_PACKAGES="cmake make g++ qt6-base-dev qt6-base-dev-tools libgl-dev"
# The tests compare with GeographicLib; the benchmarks use Google Benchmark and time PROJ (its
# library and cs2cs); the fuzz targets are built with clang and its libFuzzer runtime; locales
# makes the comma-decimal locale below; the zone map's test runs the map generator with python3.
TEST_PACKAGES="locales python3 libgeographiclib-dev libbenchmark-dev libproj-dev proj-bin clang libclang-rt-14-dev"

case "${1:-all}" in
  run) PACKAGES="$RUN_PACKAGES" ;;
  all) PACKAGES="$RUN_PACKAGES $TEST_PACKAGES" ;;
  *) echo "usage: $0 [run]" >&2; exit 2 ;;
esac

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
[ "${1:-all}" = run ] && exit 0
# The text tests run again with a comma as the decimal separator; they need one such locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

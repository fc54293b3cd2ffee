#!/bin/sh
# Installs the Debian packages the build, the tests and the benchmarks need.
# Quiet when everything is already there; uses sudo when not run as root.
set -e
PACKAGES="locales cmake make g++ qt6-base-dev qt6-base-dev-tools libgl-dev libgeographiclib-dev libproj-dev proj-bin libbenchmark-dev clang libclang-rt-14-dev"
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
# The text tests run again with a comma as the decimal separator; they need one such locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

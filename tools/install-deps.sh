#!/bin/sh
# Installs the Debian packages the build, the tests and the benchmarks need.
# Quiet when everything is already there; uses sudo when not run as root.
set -e
PACKAGES="cmake make g++ qt6-base-dev qt6-base-dev-tools libgl-dev libgeographiclib-dev libproj-dev proj-bin libbenchmark-dev"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing

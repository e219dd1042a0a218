#!/usr/bin/env bash
# Builds the Debian package from the project's Debian source package
# (debian/) with dpkg-buildpackage, so that the hardening flags, stripping
# and debug symbols come from Debian's own tools; checks it with lintian and
# leaves it in the project's folder:
#   bash scripts/package.sh
#   sudo apt-get install ./hydrolark_*.deb      sudo apt-get remove hydrolark
# The build runs in a copy of the sources in a temporary folder, since
# dpkg-buildpackage writes into the source tree and beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh lintian debhelper dpkg-dev fakeroot
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/hydrolark"
tar -c --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude=./fuzz-out \
  --exclude='./hydrolark_*' . | tar -x -C "$work/hydrolark"
(cd "$work/hydrolark" &&
  DEB_BUILD_OPTIONS="parallel=$JOBS nocheck" dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1) || {
  tail -n 60 "$work/build.log" >&2
  echo "package: dpkg-buildpackage failed (the last lines of its log are above)" >&2
  exit 1
}
deb="$(ls "$work"/hydrolark_*.deb)"
echo "== lintian --pedantic $(basename "$deb")"
# Any tag at all, down to the pedantic ones, fails the build (the README
# says so; none is left to explain).
lintian --pedantic --info --fail-on error,warning,info,pedantic "$deb"
rm -f hydrolark_*.deb
cp "$deb" .
echo "package: ./$(basename "$deb")"

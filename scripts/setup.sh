#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Safe to run again: apt-get skips what is already there. Arguments name
# further packages to install.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev
  clang libclang-rt-14-dev clang-format
  libtbb-dev
  python3-dev python3-pybind11 pybind11-dev python3-numpy python3-pytest
  python3-dask python3-distributed
  libchm-dev fp-utils-3.2.2
  xvfb xauth fonts-dejavu-core fonts-liberation2
  poppler-utils imagemagick x11-apps x11-utils time
  librsvg2-bin desktop-file-utils appstream libxml2-utils shared-mime-info man-db
)
# Further packages for one script alone (package.sh asks for lintian).
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "setup: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
# Through env: sudo drops the caller's environment, and without this
# debconf would fall back to asking its questions on the terminal.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

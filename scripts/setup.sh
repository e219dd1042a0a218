#!/usr/bin/env bash
# Installs the Debian packages the build and the program need; with --tests
# first, those of the tests too. Safe to run again: apt-get skips what is
# already there. Further arguments name further packages to install.
#   setup.sh [--tests] [PACKAGE...]
set -euo pipefail

# What building and running the program and its Python module need
# (scripts/run.sh)...
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libtbb-dev
  libchm-dev fp-utils-3.2.2 librsvg2-bin
  fonts-dejavu-core fonts-liberation2
  python3-dev python3-pybind11 pybind11-dev python3-numpy
)
# ...and, with --tests, what the tests, benchmarks, fuzzers and the checks
# of the installed files need besides.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth
  poppler-utils imagemagick x11-apps x11-utils
  desktop-file-utils appstream libxml2-utils shared-mime-info man-db bash-completion
  python3-pytest
  python3-dask python3-distributed time
  gnumeric locales
)
if [ "${1:-}" = "--tests" ]; then
  shift
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi
# Further packages for one script alone (package.sh asks for lintian).
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The tests meet a German user's C library: without the locale generated,
# setlocale(LC_ALL, "") under LANG=de_DE.UTF-8 fails and the C library's
# numbers stay those of "C", whatever Qt's locale says.
LOCALES=()
if [[ " ${PACKAGES[*]} " == *" locales "* ]]; then
  if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    LOCALES+=(de_DE.UTF-8)
  fi
fi

if [ ${#missing[@]} -eq 0 ] && [ ${#LOCALES[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "setup: need root (or sudo) to install: ${missing[*]} ${LOCALES[*]}" >&2
    exit 1
  fi
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  # Through env: sudo drops the caller's environment, and without this
  # debconf would fall back to asking its questions on the terminal.
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

for l in "${LOCALES[@]}"; do
  echo "setup: generating the locale $l"
  $SUDO localedef -i "${l%%.*}" -f UTF-8 "$l"
done

#!/usr/bin/env bash
# Builds the Debian package with CPack in build-package/ (a Release build,
# dependencies from dpkg-shlibdeps), checks it with lintian and leaves it in
# the project's folder:
#   bash scripts/package.sh
#   sudo apt-get install ./hydrolark_*.deb      sudo apt-get remove hydrolark
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh lintian
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHYDROLARK_BENCHMARKS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
# What the package holds, not the tests and benchmarks.
targets=(hydrolark-cli hydrolark_chm hydrolark_icons hydrolark_manuals)
if [ -f app/CMakeLists.txt ]; then
  targets+=(hydrolark)
fi
# The Python module, when the build has it (pybind11 there).
if grep -q '^HYDROLARK_PYTHON:BOOL=ON' "$build/CMakeCache.txt"; then
  targets+=(hydrolark_python)
fi
cmake --build "$build" -j "$JOBS" --target "${targets[@]}"
rm -f "$build"/hydrolark_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/hydrolark_*.deb)"
echo "== lintian $deb"
lintian --fail-on error --info "$deb"
rm -f hydrolark_*.deb
cp "$deb" .
echo "package: ./$(basename "$deb")"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite,
# then the Qt-free engine and the core again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
JOBS="$(nproc 2>/dev/null || echo 2)"
export QT_QPA_PLATFORM=offscreen
# A login session has one; elsewhere a private one that goes with the run.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export XDG_RUNTIME_DIR

echo "== format check"
bash scripts/format.sh --check

echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHYDROLARK_SANITIZE=ON -DHYDROLARK_WINDOW=OFF \
  -DHYDROLARK_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"

echo "== the program alone configures without GoogleTest (scripts/run.sh builds it so)"
cmake -S . -B build-program -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DHYDROLARK_BENCHMARKS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null

echo "== main build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DHYDROLARK_BENCHMARKS=ON >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== installed tree (desktop entry, metainfo, MIME type, manual pages)"
bash scripts/check-install.sh build

#!/usr/bin/env bash
# Configures and builds the programs into build/ (binaries in build/bin/),
# without the tests and benchmarks (scripts/test.sh builds those).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DHYDROLARK_BENCHMARKS=OFF >/dev/null
cmake --build build -j "$JOBS"

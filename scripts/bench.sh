#!/usr/bin/env bash
# Release build of the benchmarks, then each of them, then the time of a
# whole hydrolark-cli solve process (the mean of 200 runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Every benchmark program of the build; the window ones on the offscreen platform.
cmake --build build-bench -j "$JOBS"
for bench in build-bench/bin/*_bench; do
  echo "== $(basename "$bench")"
  QT_QPA_PLATFORM=offscreen "$bench"
done

runs=200
start=$(date +%s%N)
for _ in $(seq "$runs"); do
  build-bench/bin/hydrolark-cli solve --channel trapezoidal --flow 200 --slope 0.001 \
    --n 0.013 --base-width 10 --left-slope 2 --right-slope 2 --format json >/dev/null
done
end=$(date +%s%N)
echo "hydrolark-cli solve: $(( (end - start) / runs / 1000 )) us per process (mean of $runs)"

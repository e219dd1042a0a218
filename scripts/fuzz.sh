#!/usr/bin/env bash
# Builds the project-file fuzzer with clang in its own build folder and runs
# it for a bounded time on a copy of the seed corpus.
#   scripts/fuzz.sh [seconds]      (default 60)
# Exits non-zero when the fuzzer finds a crash; the inputs that caused it are
# kept in build-fuzz/fuzz-findings/ and belong in project_file_test.cpp.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HYDROLARK_FUZZ_BUILD:-$root/build-fuzz}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYDROLARK_FUZZ=ON -DHYDROLARK_BENCHMARKS=OFF \
  -DHYDROLARK_WINDOW=OFF >/dev/null
cmake --build "$build" --target project_file_fuzz

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp "$root"/fuzz/corpus/* "$work/corpus/"

status=0
"$build/bin/project_file_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" || status=$?

if [ "$status" -ne 0 ]; then
  findings="$build/fuzz-findings"
  mkdir -p "$findings"
  cp "$work"/artifacts/* "$findings/" 2>/dev/null || true
  echo "fuzz: the fuzzer failed (exit $status); inputs kept in $findings" >&2
  exit "$status"
fi
echo "fuzz: no crash in ${seconds} s"

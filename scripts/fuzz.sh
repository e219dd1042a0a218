#!/usr/bin/env bash
# Builds the fuzz targets with clang in their own build folder and runs them
# for a bounded time, each on a copy of its seed corpus.
#   scripts/fuzz.sh [seconds] [--jobs N] [--target NAME]
#     seconds   the whole run, shared evenly between the targets (default 60)
#     --jobs N  fuzzing processes per target, run side by side (default 1)
#     --target  project_file, points_file or quick_solve (default all, one after
#               the other)
# Exits non-zero when a fuzzer finds a crash, a leak or a broken promise; the
# inputs that caused it are kept in build-fuzz/fuzz-findings/ and belong in
# the tests (core/tests/project_file_test.cpp, cli/tests/cli_test.cpp).
set -euo pipefail

seconds=60
jobs=1
targets=(project_file points_file quick_solve)
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --jobs=*) jobs="${1#--jobs=}"; shift ;;
    --target) targets=("$2"); shift 2 ;;
    --target=*) targets=("${1#--target=}"); shift ;;
    [0-9]*) seconds="$1"; shift ;;
    *) echo "usage: scripts/fuzz.sh [seconds] [--jobs N] [--target project_file|points_file|quick_solve]" >&2
       exit 2 ;;
  esac
done
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: --jobs takes a whole number from 1, got \"$jobs\"" >&2
  exit 2
fi
share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HYDROLARK_FUZZ_BUILD:-$root/build-fuzz}"
# CI runs this first on a fresh machine: clang and cmake come from here.
bash "$root/scripts/setup.sh" --tests

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYDROLARK_FUZZ=ON -DHYDROLARK_BENCHMARKS=OFF \
  -DHYDROLARK_WINDOW=OFF >/dev/null
for target in "${targets[@]}"; do
  cmake --build "$build" --target "${target}_fuzz"
done

# AddressSanitizer keeps 256 MB of freed memory in quarantine by default to
# catch late uses; with its redzones and free lists that is most of a
# fuzzer's growth, while one input allocates well under a megabyte. A
# smaller quarantine still holds every block an input frees.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp "$root/fuzz/corpus/$target"/* "$work/$target/corpus/"
  # One process fuzzes in place; several share the corpus through
  # libFuzzer's fork mode, which restarts each worker now and then.
  parallel=()
  if [ "$jobs" -gt 1 ]; then
    parallel=(-fork="$jobs")
  fi
  status=0
  log="$work/$target/log"
  "$build/bin/${target}_fuzz" "${parallel[@]}" -max_total_time="$share" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" \
    "$work/$target/corpus" 2>&1 | tee "$log" | grep -E '^#[0-9]+.*(pulse|REDUCE|NEW)?' \
    | awk 'NR % 50 == 1' || true
  status="${PIPESTATUS[0]}"
  executions="$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')"
  final="$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)"
  executions="${final:-${executions:-0}}"
  # Fork mode carries on past a slow input or one that runs out of memory;
  # those are findings too (a project file must never hang the program).
  slow="$(grep -oE 'oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+' "$log" | tail -1 || true)"
  if [ "$status" -eq 0 ] && { [ -n "$(ls -A "$work/$target/artifacts")" ] ||
                              { [ -n "$slow" ] && [ "${slow##* }" != "0/0/0" ]; }; }; then
    status=1
  fi
  if [ "$status" -ne 0 ]; then
    findings="$build/fuzz-findings"
    mkdir -p "$findings"
    cp "$work/$target/artifacts"/* "$findings/" 2>/dev/null || true
    cp "$log" "$findings/$target.log"
    tail -40 "$log" >&2
    echo "fuzz: $target failed (exit $status; ${slow:-no fork statistics}) after $executions" \
      "executions; inputs kept in $findings" >&2
    exit "$status"
  fi
  echo "fuzz: $target: no crash or leak in ${share} s with $jobs job(s), $executions executions"
done

#!/usr/bin/env bash
# Release build of the benchmarks, then each of them, then whole
# hydrolark-cli solve and --help processes side by side with an empty
# program and one that only loads Qt Core, then whole hydrolark-cli table
# and batch processes, and hydrolark.solve in one Python process, side by
# side with the numpy script of
# ../shared/bench/numpy_peer.py (when it and python3-numpy are there).
# JOBS sets the build's parallel jobs (default: all cores), NUMPY_PEER
# another place of the script, STARTUP_RUNS the runs of each start-up
# process (default 301), BATCH_RUNS the rounds of each batch (default 5);
# "bash scripts/bench.sh startup" runs only the start-up processes, "bash
# scripts/bench.sh tables" the table and batch ones and "bash
# scripts/bench.sh batch" only the batch ones.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
mode=${1:-all}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "$mode" = startup ]; then
  cmake --build build-bench -j "$JOBS" --target hydrolark-cli startup_empty startup_qt_core
elif [ "$mode" = batch ]; then
  cmake --build build-bench -j "$JOBS" --target hydrolark-cli
else
  cmake --build build-bench -j "$JOBS"
fi
cli=build-bench/bin/hydrolark-cli
if [ "$mode" = all ]; then
  # Every benchmark program of the build; the window ones on the offscreen platform.
  for bench in build-bench/bin/*_bench; do
    echo "== $(basename "$bench")"
    QT_QPA_PLATFORM=offscreen "$bench"
  done
fi

# Microseconds of one run of the command given, output thrown away. The
# clock is the shell's own (EPOCHREALTIME), so no clock-reading process is
# started inside the interval measured.
micros() {
  local s e
  s=${EPOCHREALTIME/[.,]/}
  "$@" >/dev/null
  e=${EPOCHREALTIME/[.,]/}
  echo $(( e - s ))
}
# The median of microsecond figures, one a line, in milliseconds with $1
# decimals (default 1).
median() {
  sort -n | awk -v d="${1:-1}" '{ v[NR] = $1 } END { printf "%.*f", d, v[int((NR + 1) / 2)] / 1000 }'
}

if [ "$mode" = all ] || [ "$mode" = startup ]; then
  # A process's start is mostly the loader and the kernel mapping libraries,
  # so each figure is set beside the same start of a program that does
  # nothing (the yardstick) and of one that only loads Qt Core (the least
  # a process on Qt Core takes), all taken in turns on the same machine.
  runs=${STARTUP_RUNS:-301}
  solve=("$cli" solve --channel trapezoidal --flow 200 --slope 0.001 --n 0.013 --base-width 10
    --left-slope 2 --right-slope 2 --format json)
  labels=("an empty C++ program" "a program loading only Qt Core" "hydrolark-cli --help"
    "hydrolark-cli solve (JSON)")
  times=("" "" "" "")
  for _ in $(seq "$runs"); do
    times[0]+="$(micros build-bench/bin/startup_empty)"$'\n'
    times[1]+="$(micros build-bench/bin/startup_qt_core)"$'\n'
    times[2]+="$(micros "$cli" --help)"$'\n'
    times[3]+="$(micros "${solve[@]}")"$'\n'
  done
  echo
  echo "Whole processes started, median of $runs runs each, taken in turns:"
  printf '%-32s %8s %8s\n' "process" "ms" "x empty"
  empty=""
  for i in 0 1 2 3; do
    m=$(printf '%s' "${times[$i]}" | median 2)
    empty=${empty:-$m}
    printf '%-32s %8s %7.2fx\n' "${labels[$i]}" "$m" "$(awk -v a="$m" -v b="$empty" 'BEGIN { print a / b }')"
  done
  if [ "$mode" = startup ]; then
    exit 0
  fi
fi

# The two 10,000-flow tables: the trapezoid (b 12 ft, sides 2 and 3,
# S 0.001, n 0.013) from 0 to 3,000 cfs and the script's own 100-point
# compound section (S 0.0005) from 0 to 30,000 cfs, both as CSV.
peer=${NUMPY_PEER:-../shared/bench/numpy_peer.py}
python=""
for p in /usr/bin/python3 python3; do
  if command -v "$p" >/dev/null 2>&1 && "$p" -c "import numpy" 2>/dev/null; then
    python=$p
    break
  fi
done
if [ ! -f "$peer" ] || [ -z "$python" ]; then
  echo "table against numpy: skipped (needs $peer and python3-numpy)"
  exit 0
fi
constants=(--k 1.485919 --g 32.17405)
if [ "$mode" != batch ]; then
section=build-bench/numpy_peer_section.csv
"$python" "$peer" section "$section"
trap_cli=(table --channel trapezoidal --solve-for depth --flow 1000 --slope 0.001 --n 0.013
  --base-width 12 --left-slope 2 --right-slope 3 --vary flow --min 0 --max 3000 --increment 0.3
  --format csv)
irreg_cli=(table --channel irregular --solve-for depth --flow 10000 --slope 0.0005
  --points "$section" --vary flow --min 0 --max 30000 --increment 3 --format csv)

# Pinned runs take the last cores the shell may use (the first ones are
# where the machine's other work tends to run); both programs get the same.
allowed=$(taskset -pc $$ | sed 's/.*: //')
last=$(echo "$allowed" | tr ',' '\n' | sed 's/.*-//' | sort -n | tail -1)
repeats=11
echo
echo "Whole processes, median of $repeats runs each, taken in turns (ms):"
printf '%-28s %10s %10s %8s\n' "table (10,000 flows, CSV)" "hydrolark" "numpy" "ratio"
for cores in all 8 2 1; do
  pin=()
  if [ "$cores" != all ]; then
    if [ "$last" -lt $((cores - 1)) ]; then
      continue  # fewer cores than that
    fi
    pin=(taskset -c "$((last - cores + 1))-$last")
  fi
  for table in trapezoid irregular; do
    if [ "$table" = trapezoid ]; then
      ours=("${pin[@]}" "$cli" "${trap_cli[@]}")
      theirs=("${pin[@]}" "$python" "$peer" trapezoid "${constants[@]}")
    else
      ours=("${pin[@]}" "$cli" "${irreg_cli[@]}")
      theirs=("${pin[@]}" "$python" "$peer" irregular --points "$section" "${constants[@]}")
    fi
    ours_times=()
    theirs_times=()
    for _ in $(seq "$repeats"); do
      ours_times+=("$(micros "${ours[@]}")")
      # The OpenBLAS settings of this machine slow a current numpy.
      theirs_times+=("$(micros env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "${theirs[@]}")")
    done
    a=$(printf '%s\n' "${ours_times[@]}" | median)
    b=$(printf '%s\n' "${theirs_times[@]}" | median)
    printf '%-28s %10s %10s %7.1fx\n' "$table, $cores cores" "$a" "$b" \
      "$(awk -v a="$a" -v b="$b" 'BEGIN { print b / a }')"
  done
done

fi

# Cases that differ in every input: a batch of 1,000,000 trapezoid cases
# (depth from flow, every flow another) against the script's table of the
# same flows, both written as CSV; then hydrolark.solve on the same flows
# against the script's vectorised bisection in one Python process.
cases=build-bench/batch_cases.csv
if [ ! -f "$cases" ]; then
  "$python" -c '
import sys
out = sys.stdout
out.write("channel,solve_for,flow,slope,n,base_width,left_slope,right_slope\n")
for i in range(1, 1000001):
    out.write("trapezoidal,depth,%r,0.001,0.013,12,2,3\n" % (i * 0.003))
' >"$cases"
fi
# Each run writes its output to a file as a user keeps it (ours replaced
# through its durable commit, the script's closed), not to a pipe thrown
# away; the two take turns, round by round, and the figures are medians.
batch_repeats=${BATCH_RUNS:-5}
ours_out=build-bench/batch_rows.csv
theirs_out=build-bench/numpy_peer_rows.csv
echo
echo "Whole processes writing their files, median of $batch_repeats rounds in turns (ms)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg):"
printf '%-28s %10s %10s %8s\n' "batch (1,000,000 cases)" "hydrolark" "numpy" "ratio"
declare -A batch_median
for cores in all 2 1; do
  pin=()
  if [ "$cores" = 2 ]; then
    pin=(taskset -c 0,1)
  elif [ "$cores" = 1 ]; then
    pin=(taskset -c 0)
  fi
  ours_times=()
  theirs_times=()
  for _ in $(seq "$batch_repeats"); do
    ours_times+=("$(micros "${pin[@]}" "$cli" batch "$cases" --output "$ours_out")")
    # One core is only ours: the script is single-threaded numpy either way.
    if [ "$cores" != 1 ]; then
      theirs_times+=("$(micros env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "${pin[@]}" "$python" \
        "$peer" trapezoid --rows 1000000 "${constants[@]}" --out "$theirs_out")")
    fi
  done
  a=$(printf '%s\n' "${ours_times[@]}" | median)
  batch_median[$cores]=$a
  if [ "$cores" = 1 ]; then
    printf '%-28s %10s %10s %7.2fx\n' "trapezoid, 1 core" "$a" "-" \
      "$(awk -v a="$a" -v b="${batch_median[2]}" 'BEGIN { print a / b }')"
    echo "(the last figure: one core's time over two cores', the scaling)"
    continue
  fi
  b=$(printf '%s\n' "${theirs_times[@]}" | median)
  printf '%-28s %10s %10s %7.1fx\n' "trapezoid, $cores cores" "$a" "$b" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN { print b / a }')"
done
peak=$(/usr/bin/time -v "$cli" batch "$cases" --output "$ours_out" 2>&1 >/dev/null |
  awk -F: '/Maximum resident set size/ { print $2 + 0 }')
echo "batch peak memory: $((peak / 1024)) MB"
rm -f "$ours_out" "$theirs_out"

if [ "$mode" = batch ]; then
  exit 0
fi
if [ -d build-bench/python ] && "$python" -c "import sys; sys.path.insert(0, 'build-bench/python'); import hydrolark" 2>/dev/null; then
  echo
  echo "In one Python process, in turns, median of 5 rounds (ms):"
  printf '%-28s %10s %10s %8s\n' "hydrolark.solve" "hydrolark" "numpy" "ratio"
  PYTHONPATH=build-bench/python env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE \
    "$python" bench/python_solve.py "$peer"
else
  echo "hydrolark.solve against numpy: skipped (the build has no Python module)"
fi

#!/usr/bin/env bash
# Release build of the window benchmarks, then the time from starting the
# hydrolark process to its main window being on an X screen (Xvfb), the mean
# of 20 starts. The program runs with a scratch home, so the user's stored
# preferences are neither read nor written.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
JOBS="$(nproc 2>/dev/null || echo 2)"
JOBS=$(( JOBS > 4 ? 4 : JOBS ))
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$JOBS" --target window_bench hydrolark
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
build-bench/bin/window_bench 2>/dev/null

cat > "$scratch/starts.sh" <<'INNER'
#!/usr/bin/env bash
# Runs inside Xvfb: starts the program, waits until its window is mapped.
set -euo pipefail
runs=20
total=0
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$1" &
  pid=$!
  until xwininfo -root -tree 2>/dev/null | grep -q '"Hydrolark - Untitled"'; do
    sleep 0.002
  done
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  total=$(( total + end - start ))
done
echo "hydrolark start to window shown: $(( total / runs / 1000000 )) ms (mean of $runs)"
INNER
chmod +x "$scratch/starts.sh"
xvfb-run -a -s "-screen 0 1280x800x24" "$scratch/starts.sh" "$PWD/build-bench/bin/hydrolark"

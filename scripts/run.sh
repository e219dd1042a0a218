#!/usr/bin/env bash
# Installs what is missing, builds, and shows a sample calculation: a
# trapezoidal channel 10 ft wide with 2:1 side slopes carrying 200 cfs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/bin/hydrolark-cli solve --channel trapezoidal --solve-for depth \
  --flow 200 --slope 0.001 --n 0.013 --base-width 10 --left-slope 2 --right-slope 2 "$@"

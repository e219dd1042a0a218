#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program (a
# project file given as argument opens at start-up). Without a display it
# says so and shows a sample calculation of the command line instead: a
# trapezoidal channel 10 ft wide with 2:1 side slopes carrying 200 cfs.
set -euo pipefail
# The project is opened as the user named it, from the folder they are in:
# the build runs in the source tree, the program where the user started.
root="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$root" && bash scripts/build.sh)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/bin/hydrolark" "$@"
fi
echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the desktop program cannot start; showing the command-line sample instead." >&2
exec "$root/build/bin/hydrolark-cli" solve --channel trapezoidal --solve-for depth \
  --flow 200 --slope 0.001 --n 0.013 --base-width 10 --left-slope 2 --right-slope 2

#!/usr/bin/env bash
# The desktop program answers --help, --version and a mistyped option on a
# terminal without a display, and never opens a window for them.
#   command_line_test.sh HYDROLARK
set -uo pipefail
program="$1"
status=0
fail() {
  echo "command_line_test: $*" >&2
  status=1
}
run() {
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>"$errfile")"
  rc=$?
  err="$(cat "$errfile")"
}
errfile="$(mktemp)"
trap 'rm -f "$errfile"' EXIT

run --version
[ "$rc" -eq 0 ] || fail "--version exited $rc"
[[ "$out" =~ ^Hydrolark\ [0-9]+\.[0-9]+$ ]] || fail "--version printed '$out'"
run --help
[ "$rc" -eq 0 ] || fail "--help exited $rc"
grep -q '^Usage: hydrolark' <<<"$out" || fail "--help printed no usage"
run --no-such-option
[ "$rc" -eq 2 ] || fail "an unknown option exited $rc, not 2"
[ "$(wc -l <<<"$err")" -eq 1 ] || fail "an unknown option gave more than one line: $err"
[ -z "$out" ] || fail "an unknown option wrote to standard output"
exit "$status"

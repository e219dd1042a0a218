#!/usr/bin/env bash
# The program copied alone into a folder, beside no commands module, one
# that is not a library, and one without the entry: each time it must say
# "hydrolark-cli: cannot start: REASON" in one line, write nothing else and
# end with status 1, never crash or wait. Run by another user that cannot
# enter the folder (a build in root's home), the reason is the system's.
#   launcher_test.sh PROGRAM OTHER_MODULE
set -euo pipefail
program="$1" other="$2"
# Mode 700, as root's home is: another user runs the program but cannot
# look inside.
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/hydrolark-cli"
module="$folder/hydrolark-cli-commands.so"
status=0
# case name | how the module's place is set up | words expected in the reason
# | who runs it
cases=(
  "absent|rm -f $module|the commands module hydrolark-cli-commands.so is not installed|"
  "not a library|printf 'not a library' > $module|$module|"
  "no entry|cp $other $module|hydrolark_cli_run|"
  "a folder it may not enter|cp $other $module|$module: Permission denied|nobody"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name setup expected who <<<"$entry"
  runner=()
  if [ "$who" = nobody ]; then
    if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
      echo "launcher_test: skipped \"$name\": needs root and setpriv to run as nobody"
      continue
    fi
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  fi
  eval "$setup"
  code=0
  timeout 20 "${runner[@]}" "$folder/hydrolark-cli" --help >"$folder/out" 2>"$folder/err" || code=$?
  lines="$(wc -l <"$folder/err")"
  if [ "$code" -ne 1 ] || [ -s "$folder/out" ] || [ "$lines" -ne 1 ] ||
    ! grep -q '^hydrolark-cli: cannot start: ' "$folder/err" ||
    ! grep -qF -- "$expected" "$folder/err"; then
    echo "launcher_test: $name: status $code, $lines lines on stderr:" >&2
    cat "$folder/err" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "launcher_test: one line and status 1 each time"
exit "$status"

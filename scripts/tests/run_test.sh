#!/usr/bin/env bash
# scripts/run.sh starts the program on the project the user named, from the
# folder the user was in: a copy of the script in a stand-in tree, whose
# build step does nothing and whose "program" writes down the folder it
# started in and the arguments it was given.
set -euo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/run.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/build/bin" "$work/user/sub dir"
cp "$script" "$tree/scripts/run.sh"
printf '#!/usr/bin/env bash\n' >"$tree/scripts/build.sh"
cat >"$tree/build/bin/hydrolark" <<'PROGRAM'
#!/usr/bin/env bash
pwd >"$RUN_TEST_RECORD"
for a in "$@"; do
  if [ -f "$a" ]; then echo "found $a"; else echo "missing $a"; fi
done >>"$RUN_TEST_RECORD"
PROGRAM
chmod +x "$tree/build/bin/hydrolark"
touch "$work/user/river.hyk" "$work/user/sub dir/reach 2.hyk"

failures=0
# Each case: the argument the user typed | what the program must find.
while IFS='|' read -r typed expected; do
  record="$work/record"
  rm -f "$record"
  if [ -z "$typed" ]; then
    (cd "$work/user" && DISPLAY=:0 RUN_TEST_RECORD="$record" bash "$tree/scripts/run.sh")
  else
    (cd "$work/user" && DISPLAY=:0 RUN_TEST_RECORD="$record" bash "$tree/scripts/run.sh" "$typed")
  fi
  got="$(tail -n +2 "$record")"
  started="$(head -n 1 "$record")"
  if [ "$started" != "$work/user" ] || [ "$got" != "$expected" ]; then
    echo "run.sh \"$typed\": started in $started with \"$got\"; expected $work/user with \"$expected\"" >&2
    failures=$((failures + 1))
  fi
done <<CASES
river.hyk|found river.hyk
./river.hyk|found ./river.hyk
sub dir/reach 2.hyk|found sub dir/reach 2.hyk
$work/user/river.hyk|found $work/user/river.hyk
|
CASES
exit "$failures"

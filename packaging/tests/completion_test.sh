#!/usr/bin/env bash
# What the bash completion offers at the places a user presses Tab, through
# bash-completion's own framework as an interactive shell loads it.
#   completion_test.sh COMPLETION
set -uo pipefail
completion="$1"
framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
  echo "completion_test: skipped: $framework is not installed (package bash-completion)"
  exit 0
fi
# shellcheck source=/dev/null
source "$framework"
# shellcheck source=/dev/null
source "$completion"
status=0
# offers "WORDS TYPED SO FAR" "WORD EXPECTED" [absent]
offers() {
  local line="$1" expected="$2" absent="${3:-}"
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$line" COMP_POINT=${#line}
  COMPREPLY=()
  _hydrolark_cli hydrolark-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local found=no
  for w in "${COMPREPLY[@]}"; do [[ $w == "$expected" ]] && found=yes; done
  if [[ -z $absent && $found == no ]] || [[ -n $absent && $found == yes ]]; then
    echo "completion_test: '$line<Tab>' ${absent:+does not }expected to offer '$expected'; offered: ${COMPREPLY[*]}" >&2
    status=1
  fi
}
offers "hydrolark-cli " solve
offers "hydrolark-cli he" help
offers "hydrolark-cli help " batch
offers "hydrolark-cli help " --channel absent
offers "hydrolark-cli help solve " solve absent
offers "hydrolark-cli solve --channel " trapezoidal
offers "hydrolark-cli batch --format " json
offers "hydrolark-cli table --" --vary
# Each option's choices and each command's own options and formats.
offers "hydrolark-cli solve --solve-for " base-width
offers "hydrolark-cli save --units " metric
offers "hydrolark-cli table --vary " base-width
offers "hydrolark-cli report --sig-digits " 5
offers "hydrolark-cli table --format " pdf
offers "hydrolark-cli solve --format " csv absent
offers "hydrolark-cli batch --" --quiet
offers "hydrolark-cli batch --" --channel absent
offers "hydrolark-cli report --" --with-section
offers "hydrolark-cli save --" --more absent
# Files: a project for the project commands, a PDF where one is written,
# any file for a batch's cases and its output.
files="$(mktemp -d)"
trap 'rm -rf "$files"' EXIT
touch "$files/a.hyk" "$files/b.pdf" "$files/c.csv"
cd "$files" || exit 1
offers "hydrolark-cli solve " a.hyk
offers "hydrolark-cli solve " c.csv absent
offers "hydrolark-cli table --output " b.pdf
offers "hydrolark-cli report --pdf " a.hyk absent
offers "hydrolark-cli batch " c.csv
offers "hydrolark-cli batch --output " c.csv
offers "hydrolark-cli save --points " c.csv
exit $status

#!/usr/bin/env bash
# Every command, option and choice that hydrolark-cli's usage names must be
# known to the bash completion and described in the manual page, so that
# neither falls behind the program.
#   cli_options_test.sh HYDROLARK_CLI COMPLETION MANPAGE
set -euo pipefail
cli="$1" completion="$2" manpage="$3"
usage="$("$cli" --help)"
# The manual page's text as written, with roff's escaped hyphens plain.
man_text="$(sed 's/\\-/-/g; s/\\e/\\/g' "$manpage")"
status=0
missing() {
  echo "cli_options_test: $1" >&2
  status=1
}

commands="$(grep -o 'hydrolark-cli [a-z]*' <<<"$usage" | awk '{print $2}' | sort -u)"
[ -n "$commands" ] || missing "no commands found in the usage"
for command in $commands; do
  grep -q "commands=\"[^\"]*\\b$command\\b" "$completion" || missing "completion lacks the command $command"
  grep -q "^\\.B hydrolark-cli $command\$\|^\\.B $command\$" <<<"$man_text" ||
    missing "manual page lacks the command $command"
done

options="$(grep -o -- '--[a-z][a-z-]*' <<<"$usage" | sort -u)"
[ -n "$options" ] || missing "no options found in the usage"
for option in $options; do
  grep -qw -- "$option" "$completion" || missing "completion lacks $option"
  grep -qw -- "$option" <<<"$man_text" || missing "manual page lacks $option"
done

# Choices written as "--option a|b|c".
while read -r option choices; do
  for choice in ${choices//|/ }; do
    grep -qw -- "$choice" "$completion" || missing "completion lacks $option $choice"
    grep -qw -- "$choice" <<<"$man_text" || missing "manual page lacks $option $choice"
  done
done < <(grep -o -- '--[a-z-]* [a-z0-9-]*\(|[a-z0-9-]*\)\+' <<<"$usage")

if [ "$status" -eq 0 ]; then
  echo "cli_options_test: $(wc -w <<<"$commands") commands and $(wc -w <<<"$options") options documented and completed"
fi
exit "$status"

#!/usr/bin/env bash
# Every number the program reads or writes is read and written the same
# way in every locale: a window's QApplication sets the C library's locale
# from the user's environment, and from then on strtod, atof, sscanf,
# std::stod and printf's %f, %g and %e follow the user's decimal comma, and
# a C++ stream follows whatever locale it was given. This fails when one of
# them appears in the sources (comments aside), or a stream without
# imbue(std::locale::classic()) in its file. std::from_chars, std::to_chars
# and QLocale::c() (QString::number, QByteArray::toDouble) are the ways.
#   locale_free_numbers_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

folders=(engine core cli output help ui app python tools bench fuzz)
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "no sources found under $1" >&2
  exit 1
fi

# What each rule forbids, as a Perl pattern over a line without its comment.
rules=(
  'C library number reading|\b(std::)?(strto(d|f|ld)|wcsto(d|f|ld)|atof)\s*\('
  'scanf reading|\b(std::)?v?[sf]?w?scanf\s*\('
  'std::stod reading|\b(std::)?sto(d|f|ld)\s*\('
  # A width only before a precision, so that Qt's "%1e%2" placeholders and
  # "%%EOF" are no formats, and no space flag, so that a percent sign in
  # prose ("at most 100 % and") is none either; a chart axis's label format
  # is Qt's own, which writes the numbers through QLocale.
  'floating printf format|^(?!.*setLabelFormat)(.*)"[^"]*(?<!%)%(?!%)[-+#0]*([0-9*]*\.[0-9*]*)?[lL]?[fFeEgGaA]'
)

found=0
for rule in "${rules[@]}"; do
  name="${rule%%|*}"
  pattern="${rule#*|}"
  # Drop what follows "//" on each line, then look for the pattern.
  hits=$(perl -ne 's{//.*$}{}; print "$ARGV:$.: $_" if /'"$pattern"'/; close ARGV if eof' \
    "${files[@]}" || true)
  if [ -n "$hits" ]; then
    echo "$name, which follows the C library's locale:"
    echo "$hits"
    found=1
  fi
done

# A stream of numbers takes the global C++ locale unless it is given one.
for f in "${files[@]}"; do
  if perl -ne 's{//.*$}{}; $s = 1 if /\bstd::(basic_)?[io]?(string|f)stream\b/; END { exit !$s }' \
    "$f" && ! grep -q 'imbue(std::locale::classic())' "$f"; then
    echo "a stream without imbue(std::locale::classic()): $f"
    found=1
  fi
done

if [ "$found" -ne 0 ]; then
  echo "use std::from_chars / std::to_chars or QLocale::c() instead" >&2
  exit 1
fi
echo "${#files[@]} sources: no locale-dependent number reading or writing"

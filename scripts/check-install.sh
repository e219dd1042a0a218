#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the desktop files
# there: the validators of the desktop entry, the AppStream metainfo and
# the MIME type, the manual pages, and that every file they name is
# installed.   scripts/check-install.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

share="$prefix/share"
app=io.github.hydrolark.Hydrolark
desktop="$share/applications/$app.desktop"
metainfo="$share/metainfo/$app.metainfo.xml"
mime="$share/mime/packages/hydrolark.xml"
status=0
fail() {
  echo "check-install: $*" >&2
  status=1
}
need() {
  [ -e "$1" ] || fail "${2:-}missing ${1#"$prefix"/}"
}
# An icon of the theme: scalable and the usual bitmap sizes.
need_icon() {
  local context="$1" name="$2" size
  need "$share/icons/hicolor/scalable/$context/$name.svg" "icon $name: "
  for size in 16 22 24 32 48 64 128 256; do
    need "$share/icons/hicolor/${size}x$size/$context/$name.png" "icon $name: "
  done
}
# A program named by the files; the window program exists only in builds
# that have it.
need_program() {
  if [ "$1" = hydrolark ] && [ ! -e "$build/bin/hydrolark" ]; then
    echo "check-install: this build has no hydrolark program; its entries are not checked"
    return
  fi
  need "$prefix/bin/$1" "program: "
}

for f in "$desktop" "$metainfo" "$mime"; do
  need "$f"
done
[ "$status" -eq 0 ] || exit 1

desktop-file-validate "$desktop" || fail "desktop-file-validate failed"
appstreamcli validate --no-net --explain "$metainfo" >/dev/null || {
  appstreamcli validate --no-net "$metainfo" >&2 || true
  fail "appstreamcli validate failed"
}
xmllint --noout "$mime" || fail "the MIME type is not well-formed XML"

# The desktop entry: its program, its icon and its MIME type.
need_program "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
need_icon apps "$(sed -n 's/^Icon=//p' "$desktop")"
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
  grep -q "<mime-type type=\"$type\"" "$mime" || fail "the desktop entry's $type is not defined"
done

# The MIME type: the database takes it, with its glob, and its icon exists.
XDG_DATA_DIRS="$share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" update-mime-database "$share/mime" || fail "update-mime-database refused the MIME type"
type="$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")"
need "$share/mime/$type.xml" "MIME database: "
grep -q "^[0-9]*:$type:\*\.hyk$" "$share/mime/globs2" || fail "no *.hyk glob for $type"
need_icon mimetypes "${type/\//-}"

# The metainfo: what it launches, provides and shows.
for id in $(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo"); do
  need "$share/applications/$id" "metainfo launchable: "
done
for program in $(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$metainfo"); do
  need_program "$program"
done
for type in $(sed -n 's/.*<mediatype>\(.*\)<\/mediatype>.*/\1/p' "$metainfo"); do
  grep -q "<mime-type type=\"$type\"" "$mime" || fail "the metainfo's $type is not defined"
done
need_icon apps "$(sed -n 's/.*<icon type="stock">\(.*\)<\/icon>.*/\1/p' "$metainfo")"
grep -q '<caption>' "$metainfo" || fail "the screenshots have no captions"

# The help file where the program looks for it, the manual pages, the
# completion and the licence.
need "$share/hydrolark/hydrolark.chm"
need "$share/bash-completion/completions/hydrolark-cli"
bash -n "$share/bash-completion/completions/hydrolark-cli" || fail "the completion does not parse"
need "$share/doc/hydrolark/copyright"
for page in hydrolark hydrolark-cli; do
  need "$share/man/man1/$page.1.gz"
  if command -v man >/dev/null 2>&1; then
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$page(1): $warnings"
  fi
done

# The installed command line finds its modules where they are installed:
# the commands module for any command, the PDF module for a report.
cli="$prefix/bin/hydrolark-cli"
need "$cli" "program: "
if [ -x "$cli" ]; then
  "$cli" --help >/dev/null || fail "the installed hydrolark-cli does not start"
  pdf="$(QT_QPA_PLATFORM=offscreen "$cli" report --channel trapezoidal --flow 200 --slope 0.001 \
    --n 0.013 --base-width 10 --left-slope 2 --right-slope 2 --pdf - | head -c 5)" || true
  [ "$pdf" = "%PDF-" ] || fail "the installed hydrolark-cli writes no PDF report"
fi

# The README's install for one user puts the Python module where that
# user's python3 looks (its user site), with no PYTHONPATH.
if [ -n "$(find "$build/python" -name 'hydrolark*.so' 2>/dev/null)" ]; then
  home="$(mktemp -d)"
  cmake --install "$build" --prefix "$home/.local" >/dev/null
  HOME="$home" PYTHONPATH= PYTHONNOUSERSITE= /usr/bin/python3 -c 'import hydrolark' ||
    fail "the Python module installed with --prefix ~/.local does not import"
  rm -rf "$home"
fi

if [ "$status" -eq 0 ]; then
  echo "check-install: installed tree complete and valid"
fi
exit "$status"

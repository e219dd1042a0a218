#!/usr/bin/env bash
# The program, the Debian package and the AppStream metainfo show one
# version string: the About box's form, major "." minor revision (2.02).
#   version_test.sh VERSION CHANGELOG METAINFO
set -euo pipefail
version="$1" changelog="$2" metainfo="$3"
status=0
package="$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$changelog")"
release="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
[ "$package" = "$version" ] || { echo "version_test: debian/changelog has $package, the program $version" >&2; status=1; }
[ "$release" = "$version" ] || { echo "version_test: the metainfo's newest release is $release, the program $version" >&2; status=1; }
[ "$status" -eq 0 ] && echo "version_test: $version everywhere"
exit "$status"

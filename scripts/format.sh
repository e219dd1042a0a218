#!/usr/bin/env bash
# clang-format over the project's C++ sources: "--check" only reports.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find engine app irregular parametric cli bench fuzz output help \
  -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
  echo "format: ${#files[@]} files clean"
else
  clang-format -i "${files[@]}"
fi

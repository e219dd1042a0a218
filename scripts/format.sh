#!/usr/bin/env bash
# clang-format over every C++ source of the project, wherever it lives (build
# folders aside): "--check" only reports.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
mapfile -t files < <(find . \( -path './build*' -o -path './.git' \) -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -type f -print | sed 's@^\./@@' | sort)
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
  echo "format: ${#files[@]} files clean"
else
  clang-format -i "${files[@]}"
fi

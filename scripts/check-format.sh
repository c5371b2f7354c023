#!/usr/bin/env bash
# Checks that every C++ file of the sources, tests, benchmarks and fuzz targets is laid out as the
# committed .clang-format says. Prints the places that are not and fails; `clang-format -i FILE`
# mends a file. Usage: scripts/check-format.sh [SOURCE_ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
mapfile -d '' files < <(find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -not -path 'tests/data/*' -print0 | sort -z)
clang-format --dry-run --Werror "${files[@]}"
echo "check-format: ${#files[@]} files follow .clang-format"
